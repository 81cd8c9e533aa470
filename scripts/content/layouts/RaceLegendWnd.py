"""The race legend dialog (CRaceLegendWnd): a title, the list of major empires and Done."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, TEXT, TITLE_FACE, button_states, dialog_panel_look, label

PACKAGE = "RaceLegendWnd"
SCREEN = "CRaceLegendWnd"
CUSTOM = []
W, H = 320, 420
BACK = "Ledgend_Diologue_Back"

OBJECTS = [
    obj(BACK, tag="Frame", x=1024 - W - 24, y=120, w=W, h=H, states={"Mouse away": dialog_panel_look(W, H)}),
    *label("Ledgend_Diologue_Title", BACK, 16, 10, W - 32, 26, size=-16, face=TITLE_FACE),
    obj("Ledgend_Listbox_Back", BACK, "CustomListBox", x=12, y=44, w=W - 24, h=H - 100),
    obj("Ledgend_Diologue_Done_Button", BACK, "Button", x=W - 16 - 120, y=H - 44, w=120, h=28,
        states=button_states(), tooltip="Closes the legend."),
    font("Ledgend_Diologue_Done_Button_Font", "Ledgend_Diologue_Done_Button", face=BODY_FACE, size=-12, color=TEXT,
         hover=ACCENT, bold=True),
]
REQUIRED = [BACK, "Ledgend_Diologue_Title", "Ledgend_Listbox_Back", "Ledgend_Diologue_Done_Button"]
