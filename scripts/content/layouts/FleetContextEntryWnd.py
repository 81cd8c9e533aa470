"""One member row of the fleet side panel (CFleetContextEntryWnd): the ship's picture, its name and
hit points, and the checkbox that takes it out of the fleet."""
from layoutwriter import font, obj

from .common import BODY_FACE, TEXT, TEXT_SECONDARY, checkbox

PACKAGE = "FleetContextEntryWnd"
SCREEN = "CFleetContextEntryWnd"
CUSTOM = []
W, H = 196, 22
BACK = "Fleet_Context_Entry_Back"

OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H),
    checkbox("Fleet_Context_Checkbox", BACK, 2, 2, tip="Takes the ship out of the fleet."),
    obj("Fleet_Context_Entry_Overlay", BACK, "PictureFrame", x=24, y=2, w=18, h=18),
    obj("Fleet_Context_Name_Title", BACK, "StaticString", x=46, y=3, w=84, h=16),
    font("Fleet_Context_Name_Title_Font", "Fleet_Context_Name_Title", face=BODY_FACE, size=-10, color=TEXT, align=0),
    obj("Fleet_Context_HP_Value", BACK, "StaticString", x=132, y=3, w=W - 134, h=16),
    font("Fleet_Context_HP_Value_Font", "Fleet_Context_HP_Value", face=BODY_FACE, size=-10, color=TEXT_SECONDARY,
         align=2),
]
REQUIRED = [o["OBJID"] for o in OBJECTS if o["TAG"] != "Font"]
