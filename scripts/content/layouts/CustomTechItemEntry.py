"""One technology of the race designer's technology lists: the category picture and the name,
tinted with the category's colour (CResearchTechItemEntry with the designer's layout)."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import BODY_FACE, TEXT

PACKAGE = "CustomTechItemEntry"
SCREEN = "CResearchTechItemEntry"
CUSTOM = []
REQUIRED = ["Research_Techs_Item_Enty", "Research_Tech_Picture", "Research_Tech_Title"]
W, H = 204, 36


def entry_states():
    def picture(state):
        return Picture(f"CustomTech_Entry_{state}.png", (W, H), "button", state=state)

    return {"Mouse away": look(picture("normal"), hueshift=True), "Mouse over": look(picture("over")),
            "Mouse down": look(picture("down"))}


OBJECTS = [
    obj("Research_Techs_Item_Enty", tag="Frame", w=W, h=H, states=entry_states()),
    obj("Research_Tech_Picture", "Research_Techs_Item_Enty", "PictureFrame", x=4, y=4, w=28, h=28),
    obj("Research_Tech_Title", "Research_Techs_Item_Enty", "StaticString", x=38, y=2, w=W - 42, h=H - 4),
    font("Research_Tech_Title_Font", "Research_Tech_Title", face=BODY_FACE, size=-11, color=TEXT, align=0,
         border=0x000000),
]
