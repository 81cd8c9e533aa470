"""One row of the governors' lists (CCivManagerGovernorEntryWnd): a rally point or a design with
its picture, name and detail line, and its details button."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, button_states, label, panel_look

PACKAGE = "CivManagerGovernorEntryWnd"
SCREEN = "CCivManagerGovernorEntryWnd"
CUSTOM = []
W, H = 372, 44
BACK = "CivManager_Govenor_Entry_Back"

OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("CivManager_Govenor_Entry_Picture", BACK, "PictureFrame", x=6, y=6, w=32, h=32),
    *label("CivManager_Govenor_Entry_Title", BACK, 46, 4, W - 120, h=18, size=-12, colour=TEXT),
    *label("CivManager_Govenor_Entry_Value", BACK, 46, 22, W - 120, h=18, size=-10, colour=TEXT_SECONDARY),
    obj("CivManager_Govenor_Entry_Details_Button", BACK, "Button", x=W - 68, y=10, w=60, h=24,
        states=button_states(24), tooltip="Shows the details."),
    font("CivManager_Govenor_Entry_Details_Button_Font", "CivManager_Govenor_Entry_Details_Button", face=BODY_FACE,
         size=-10, color=TEXT, hover=ACCENT, bold=True),
]
REQUIRED = [BACK, "CivManager_Govenor_Entry_Picture", "CivManager_Govenor_Entry_Title",
            "CivManager_Govenor_Entry_Value", "CivManager_Govenor_Entry_Details_Button"]
