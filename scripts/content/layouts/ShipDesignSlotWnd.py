"""One cell of the ship design screen's slots grid (CShipDesignSlotWnd): the picture of a placed
component; its name and details are the tooltip."""
from layoutwriter import obj

from .common import panel_look

PACKAGE = "ShipDesignSlotWnd"
SCREEN = "CShipDesignSlotWnd"
CUSTOM = []
W, H = 52, 52
BACK = "SDesign_Slots_Entry_Back"

OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("SDesign_ListGrid_Picture", BACK, "PictureFrame", x=2, y=2, w=48, h=48),
]
REQUIRED = [o["OBJID"] for o in OBJECTS]
