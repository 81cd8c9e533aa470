"""One entry of the ship design family's component lists (CComponentEntryWnd): the component's
thumbnail, its name and its one-line statistics."""
from layoutwriter import obj

from .common import TEXT, TEXT_SECONDARY, label, selectable_panel_states

PACKAGE = "SDesignEntryWnd"
SCREEN = "CComponentEntryWnd"
CUSTOM = []
W, H = 300, 56
BACK = "SDesign_Part_Entry_Back"

OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states=selectable_panel_states(W, H)),
    obj("SDesign_Part_Picture", BACK, "PictureFrame", x=4, y=4, w=48, h=48),
    *label("SDesign_Part_Name_Title", BACK, 60, 5, W - 66, h=20, size=-12, colour=TEXT),
    *label("SDesign_Part_Stat_Title", BACK, 60, 27, W - 66, h=24, size=-9, colour=TEXT_SECONDARY),
]
REQUIRED = [o["OBJID"] for o in OBJECTS if o["TAG"] != "Font"]
