"""One statistics row of the starport (CShipInfoEntryWnd): a title and its value."""
from layoutwriter import obj

from .common import TEXT, TEXT_SECONDARY, label

PACKAGE = "ShipInfoEntryWnd"
SCREEN = "CShipInfoEntryWnd"
CUSTOM = []
W, H = 236, 20
BACK = "ShipInfo_Entry_Back"

OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H),
    *label("ShipInfo_Title", BACK, 4, 1, 110, h=18, size=-11, colour=TEXT_SECONDARY),
    *label("ShipInfo_Value", BACK, 114, 1, W - 118, h=18, size=-11, colour=TEXT, align=2),
]
REQUIRED = [o["OBJID"] for o in OBJECTS if o["TAG"] != "Font"]
