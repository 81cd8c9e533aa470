"""One readout row of the ship details and starbase details screens: a title and its value
(CShipDetailsEntryWnd). The row shows no hover or pressed look."""
from layoutwriter import font, obj

from .common import BODY_FACE, TEXT, TEXT_SECONDARY

PACKAGE = "ShipDetailsEntryWnd"
SCREEN = "CShipDetailsEntryWnd"
CUSTOM = []
REQUIRED = ["Ship_Details_List_Entry_Back", "Ship_Details_List_Entry_Value", "Ship_Details_Entry_Title"]
W, H = 410, 22

OBJECTS = [
    obj("Ship_Details_List_Entry_Back", tag="Frame", w=W, h=H),
    obj("Ship_Details_Entry_Title", "Ship_Details_List_Entry_Back", "StaticString", x=6, y=2, w=200, h=18),
    font("Ship_Details_Entry_Title_Font", "Ship_Details_Entry_Title", face=BODY_FACE, size=-11,
         color=TEXT_SECONDARY, align=0),
    obj("Ship_Details_List_Entry_Value", "Ship_Details_List_Entry_Back", "StaticString", x=210, y=2, w=W - 216,
        h=18),
    font("Ship_Details_List_Entry_Value_Font", "Ship_Details_List_Entry_Value", face=BODY_FACE, size=-11,
         color=TEXT, align=2),
]
