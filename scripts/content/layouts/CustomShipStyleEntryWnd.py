"""One row of the ship style designer's two lists: a template slot or a design that can take one,
with its title, second line and the design's picture (CCustomShipStyleEntryWnd)."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import BODY_FACE, TEXT, TEXT_SECONDARY

PACKAGE = "CustomShipStyleEntryWnd"
SCREEN = "CCustomShipStyleEntryWnd"
CUSTOM = []
REQUIRED = ["ShipList_Entry_Back", "ShipList_Entry_Title", "ShipList_Descrtiption_Title", "ShipList_Entry_Thumbnail"]
W, H = 404, 52
THUMB = 44


def entry_states():
    def picture(state):
        return Picture(f"ShipList_Entry_{state}.png", (W, H), "button", state=state)

    return {"Mouse away": look(picture("normal"), hueshift=True), "Mouse over": look(picture("over")),
            "Mouse down": look(picture("down"))}


OBJECTS = [
    obj("ShipList_Entry_Back", tag="Frame", w=W, h=H, states=entry_states()),
    obj("ShipList_Entry_Thumbnail", "ShipList_Entry_Back", "PictureFrame", x=4, y=4, w=THUMB, h=THUMB),
    obj("ShipList_Entry_Title", "ShipList_Entry_Back", "StaticString", x=THUMB + 12, y=6, w=W - THUMB - 20, h=20),
    font("ShipList_Entry_Title_Font", "ShipList_Entry_Title", face=BODY_FACE, size=-12, color=TEXT, align=0,
         bold=True),
    obj("ShipList_Descrtiption_Title", "ShipList_Entry_Back", "StaticString", x=THUMB + 12, y=28, w=W - THUMB - 20,
        h=18),
    font("ShipList_Descrtiption_Title_Font", "ShipList_Descrtiption_Title", face=BODY_FACE, size=-11,
         color=TEXT_SECONDARY, align=0),
]
