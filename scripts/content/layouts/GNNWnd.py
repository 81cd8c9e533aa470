"""The news window (CGNNWnd): this turn's stories in a list of rows, GoTo and Done, and the switch
that turns the news popup on and off. Centred at any screen size."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, TEXT, TITLE_FACE, button_states, checkbox, dialog_panel_look, label, panel_look

PACKAGE = "GNNWnd"
SCREEN = "CGNNWnd"
CUSTOM = []
REQUIRED = ["GNN_GoTo_Button", "GNN_Done_Button", "GNN_Show_Checkbox", "GNN_Show_Title", "GNN_Stories_Title",
            "GNN_News_Item_Back"]

W, H = 560, 520
BACK = "GNN_Window_Back"

OBJECTS = [
    obj(BACK, tag="Frame", x=(1024 - W) // 2, y=(768 - H) // 2, w=W, h=H,
        scripts={"Object.Left": f"System.ScreenWidth/2-{W // 2}", "Object.Top": f"System.ScreenHeight/2-{H // 2}"},
        states={"Mouse away": dialog_panel_look(W, H)}),
    *label("GNN_Stories_Title", BACK, 16, 10, W - 32, 26, size=-18, colour=ACCENT, face=TITLE_FACE),
    obj("GNN_News_Item_Back", BACK, "CustomListBox", x=16, y=44, w=W - 32, h=H - 44 - 60,
        states={"Mouse away": panel_look(W - 32, H - 44 - 60, inner=True)}),
    checkbox("GNN_Show_Checkbox", BACK, 16, H - 40, tip="Shows the news at the start of each turn."),
    *label("GNN_Show_Title", BACK, 42, H - 40, 200, 20),
    obj("GNN_GoTo_Button", BACK, "Button", x=W - 16 - 2 * 110 - 12, y=H - 16 - 28, w=110, h=28,
        states=button_states(), tooltip="Goes to the subject of the chosen story."),
    font("GNN_GoTo_Button_Font", "GNN_GoTo_Button", face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True),
    obj("GNN_Done_Button", BACK, "Button", x=W - 16 - 110, y=H - 16 - 28, w=110, h=28, states=button_states(),
        tooltip="Closes the news."),
    font("GNN_Done_Button_Font", "GNN_Done_Button", face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True),
]
