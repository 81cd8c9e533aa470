"""One structure of the ship design screen's Extras list (CComponentEntryWnd for class 9): a square
picture in a grid cell; its name is the tooltip."""
from layoutwriter import obj

from .common import panel_look

PACKAGE = "SDesignGridEntryWnd"
SCREEN = "CComponentEntryWnd"
CUSTOM = []
W, H = 60, 60
BACK = "SDesign_Grid_Entry_Back"

OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("SDesign_Grid_Entry_Picture", BACK, "PictureFrame", x=6, y=6, w=48, h=48),
]
REQUIRED = [o["OBJID"] for o in OBJECTS]
