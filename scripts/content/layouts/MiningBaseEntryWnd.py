"""One kind row of the mining base dialog: the kind's first module with its thumbnail, name,
description, bonus and cost (CMiningBaseEntryWnd)."""
from layoutwriter import obj

from .common import TEXT, TEXT_SECONDARY, label, panel_look

PACKAGE = "MiningBaseEntryWnd"
SCREEN = "CMiningBaseEntryWnd"
CUSTOM = []
W, H = 420, 64
BACK = "MiningBase_Entry_Back"

OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("MiningBase_Entry_Thumbnail", BACK, "PictureFrame", x=6, y=6, w=52, h=52),
    *label("MiningBase_Entry_Name_Title", BACK, 66, 4, 208, h=18, size=-12),
    *label("MiningBase_Entry_Discription_Title", BACK, 66, 24, 208, h=36, size=-10, colour=TEXT_SECONDARY),
    *label("MiningBase_Entry_Bonus_Title", BACK, 282, 6, 50, h=18, size=-10, colour=TEXT_SECONDARY),
    *label("MiningBase_Entry_Bonus_Vlaue", BACK, 332, 6, W - 338, h=18, size=-10, colour=TEXT),
    *label("MiningBase_Entry_Cost_Title", BACK, 282, 30, 50, h=18, size=-10, colour=TEXT_SECONDARY),
    *label("MiningBase_Entry_Cost_Value", BACK, 332, 30, W - 338, h=18, size=-10, colour=TEXT),
]
REQUIRED = [o["OBJID"] for o in OBJECTS if o["TAG"] != "Font"]
