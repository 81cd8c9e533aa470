"""One fitted module of the starbase details screen: picture, name and ability
(CStarbaseDetailsEntryWnd)."""
from layoutwriter import obj

from .common import TEXT_SECONDARY, label, panel_look

PACKAGE = "StarbaseDetailsEntryWnd"
SCREEN = "CStarbaseDetailsEntryWnd"
CUSTOM = []
W, H = 460, 40
BACK = "Starbase_Modules_Entry_Back"

OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("Starbase_Modules_Entry_Picture", BACK, "PictureFrame", x=4, y=4, w=32, h=32),
    *label("Starbase_Modules_Entry_Name_Title", BACK, 42, 3, W - 48, h=18, size=-12),
    *label("Starbase_Modules_Entry_Details_Title", BACK, 42, 20, W - 48, h=16, size=-10, colour=TEXT_SECONDARY),
]
REQUIRED = [o["OBJID"] for o in OBJECTS if o["TAG"] != "Font"]
