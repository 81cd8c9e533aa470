"""The quarterly report popup (CQuarterlyWnd): the leader's portrait, the report's title and text,
the poll of the known civilizations, the box that switches the reports off and Done. The window
takes the size and place of its back, which is centred at any screen size."""
from layoutwriter import font, obj

from .common import (ACCENT, BODY_FACE, BODY_SIZE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, checkbox,
                     dialog_panel_look, label, panel_look)

PACKAGE = "QuarterlyWnd"
SCREEN = "CQuarterlyWnd"
CUSTOM = []
W, H = 640, 420
BACK = "Quarterly_Window_Back"
REQUIRED = [BACK, "Quarterly_Diologue_Title", "Quarterly_list_Title", "Quarterly_ListBox", "Quarterly_Report_Title",
            "Quarterly_Report_FText", "Quarterly_Show_Title", "Quarterly_Show_Checkbox", "Quarterly_Done_Button",
            "Quarterly_Desplay_Picture"]
POLL_X, POLL_W = 400, 224

OBJECTS = [
    obj(BACK, tag="Frame", x=(1024 - W) // 2, y=(768 - H) // 2, w=W, h=H,
        scripts={"Object.Left": f"System.ScreenWidth/2-{W // 2}", "Object.Top": f"System.ScreenHeight/2-{H // 2}"},
        states={"Mouse away": dialog_panel_look(W, H)}),
    *label("Quarterly_Diologue_Title", BACK, 16, 10, W - 32, 26, size=-16, colour=ACCENT, face=TITLE_FACE),
    obj("Quarterly_Picture_Frame", BACK, "Frame", x=16, y=48, w=104, h=104,
        states={"Mouse away": panel_look(104, 104, inner=True)}),
    obj("Quarterly_Desplay_Picture", "Quarterly_Picture_Frame", "PictureFrame", x=4, y=4, w=96, h=96),
    *label("Quarterly_Report_Title", BACK, 132, 48, POLL_X - 148, 22, size=-13, colour=TEXT, face=TITLE_FACE),
    obj("Quarterly_Report_FText", BACK, "FormattedText", x=132, y=76, w=POLL_X - 148, h=H - 76 - 60),
    font("Quarterly_Report_FText_Font", "Quarterly_Report_FText", face=BODY_FACE, size=BODY_SIZE, color=TEXT,
         align=0),
    *label("Quarterly_list_Title", BACK, POLL_X, 48, POLL_W, 22, colour=ACCENT),
    obj("Quarterly_ListBox", BACK, "ListBox", x=POLL_X, y=74, w=POLL_W, h=H - 74 - 60,
        states={"Mouse away": panel_look(POLL_W, H - 74 - 60, inner=True)}),
    font("Quarterly_ListBox_Font", "Quarterly_ListBox", face=BODY_FACE, size=BODY_SIZE, color=TEXT, align=0),
    checkbox("Quarterly_Show_Checkbox", BACK, 16, H - 16 - 24, tip="Switches these reports on or off."),
    *label("Quarterly_Show_Title", BACK, 42, H - 16 - 24, 260, 20, colour=TEXT_SECONDARY),
    obj("Quarterly_Done_Button", BACK, "Button", x=W - 16 - 120, y=H - 16 - 28, w=120, h=28,
        states=button_states(), tooltip="Closes the report."),
    font("Quarterly_Done_Button_Font", "Quarterly_Done_Button", face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT,
         bold=True),
]
