"""One technology of the research screen's list: the category picture and the name with the time to
complete (CResearchTechItemEntry). The entry is tinted with its category's colour."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import BODY_FACE, TEXT

PACKAGE = "ResearchTechItemEntry"
SCREEN = "CResearchTechItemEntry"
CUSTOM = []
REQUIRED = ["Research_Techs_Item_Enty", "Research_Tech_Picture", "Research_Tech_Title"]
W, H = 270, 44


def entry_states():
    def picture(state):
        return Picture(f"Research_Tech_Entry_{state}.png", (W, H), "button", state=state)

    return {"Mouse away": look(picture("normal"), hueshift=True), "Mouse over": look(picture("over")),
            "Mouse down": look(picture("down"))}


OBJECTS = [
    obj("Research_Techs_Item_Enty", tag="Frame", w=W, h=H, states=entry_states()),
    obj("Research_Tech_Picture", "Research_Techs_Item_Enty", "PictureFrame", x=6, y=6, w=32, h=32),
    obj("Research_Tech_Title", "Research_Techs_Item_Enty", "StaticString", x=46, y=2, w=W - 52, h=H - 4),
    font("Research_Tech_Title_Font", "Research_Tech_Title", face=BODY_FACE, size=-11, color=TEXT, align=0,
         border=0x000000),
]
