"""One row of the relations list (CForeignRelationsEntry): the empire's logo and name, its economic
and military standing, its feeling toward the player as a bar and the player's relation level."""
from layoutwriter import look, obj
from pictures import Picture

from .common import TEXT_SECONDARY, label, panel_look

PACKAGE = "ForeignRelationEntryWnd"
SCREEN = "CForeignRelationsEntry"
CUSTOM = []
W, H = 544, 72
BACK = "Foreign_Relations_Entry_Back"
BAR_W, BAR_H = 200, 12

OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H),
    obj("Foreign_Relations_Entry_Container", BACK, "Frame", x=0, y=0, w=W, h=H,
        states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("Foreign_Relations_Race_Logo", BACK, "PictureFrame", x=8, y=8, w=56, h=56),
    *label("Foreign_Relations_Entry_Title", BACK, 76, 6, W - 88, 22, size=-14),
    *label("Foreign_Relations_Entry_Economy_Title", BACK, 76, 30, 80, 18, colour=TEXT_SECONDARY),
    *label("Foreign_Relations_Entry_Economy_Value", BACK, 156, 30, 110, 18),
    *label("Foreign_Relations_Entry_Military_Title", BACK, 76, 48, 80, 18, colour=TEXT_SECONDARY),
    *label("Foreign_Relations_Entry_Military_Value", BACK, 156, 48, 110, 18),
    *label("Foreign_Relations_Entry_Relations_Title", BACK, 280, 30, 80, 18, colour=TEXT_SECONDARY),
    *label("Foreign_Relations_Entry_Relations_Value", BACK, 360, 30, W - 372, 18),
    obj("Foreign_Relations_Entry_Bar", BACK, "StatusBar", x=280, y=52, w=BAR_W, h=BAR_H, maximum=10,
        states={"Mouse away": look(Picture(f"Relation_Bar_Track_{BAR_W}x{BAR_H}.png", (BAR_W, BAR_H), "entry")),
                "Mouse down": look(Picture(f"Relation_Bar_{BAR_W}x{BAR_H}.png", (BAR_W, BAR_H), "solid",
                                           colours=[(0x48, 0xC6, 0xFF)]))}),
]
REQUIRED = [BACK, "Foreign_Relations_Entry_Container", "Foreign_Relations_Race_Logo", "Foreign_Relations_Entry_Title",
            "Foreign_Relations_Entry_Economy_Value", "Foreign_Relations_Entry_Military_Value",
            "Foreign_Relations_Entry_Relations_Value", "Foreign_Relations_Entry_Bar"]
