"""The improvement summary: every improvement working on one colony and every mining base supplying
it, each with the values it gives, beside a totals list that adds them up, and Done
(CImprovementSummaryWnd). The window is centred."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, TEXT, TITLE_FACE, button_states, dialog_panel_look, panel_look

PACKAGE = "ImprovmentSummaryWnd"
SCREEN = "CImprovementSummaryWnd"
CUSTOM = []
REQUIRED = ["Improvments_Window_Back", "Improvments_Done_Button", "Improvments_ListBox_Back",
            "Improvments_Totals_List_Back", "Improvments_Totals_Title", "Improvemts_Title"]
W, H = 640, 560
LIST_W = 316
TOTALS_X = 16 + LIST_W + 12
TOTALS_W = W - TOTALS_X - 16
LIST_Y, LIST_H = 52, H - 52 - 60

OBJECTS = [
    obj("Improvments_Window_Back", tag="Frame", x=(1024 - W) // 2, y=(768 - H) // 2, w=W, h=H,
        states={"Mouse away": dialog_panel_look(W, H)},
        scripts={"Object.Left": f"System.ScreenWidth/2-{W // 2}", "Object.Top": f"System.ScreenHeight/2-{H // 2}"}),
    obj("Improvemts_Title", "Improvments_Window_Back", "StaticString", x=16, y=12, w=LIST_W, h=28),
    font("Improvemts_Title_Font", "Improvemts_Title", face=TITLE_FACE, size=-18, color=TEXT, align=0),
    obj("Improvments_Totals_Title", "Improvments_Window_Back", "StaticString", x=TOTALS_X, y=18, w=TOTALS_W, h=24),
    font("Improvments_Totals_Title_Font", "Improvments_Totals_Title", face=TITLE_FACE, size=-14, color=TEXT,
         align=0),
    obj("Improvments_ListBox_Back", "Improvments_Window_Back", "CustomListBox", x=16, y=LIST_Y, w=LIST_W, h=LIST_H,
        states={"Mouse away": panel_look(LIST_W, LIST_H, inner=True)}),
    obj("Improvments_Totals_List_Back", "Improvments_Window_Back", "CustomListBox", x=TOTALS_X, y=LIST_Y,
        w=TOTALS_W, h=LIST_H, states={"Mouse away": panel_look(TOTALS_W, LIST_H, inner=True)}),
    obj("Improvments_Done_Button", "Improvments_Window_Back", "Button", x=W - 16 - 130, y=H - 44, w=130, h=28,
        states=button_states(), tooltip="Closes the summary."),
    font("Improvments_Done_Button_Font", "Improvments_Done_Button", face=BODY_FACE, size=-12, color=TEXT,
         hover=ACCENT, bold=True),
]
