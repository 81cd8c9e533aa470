"""One figure row of the colony management screen's and the agent placement dialog's statistics
lists: icon, label and value (CPlanetImprovementStatEntryWnd)."""
from layoutwriter import font, obj

from .common import BODY_FACE, TEXT, TEXT_SECONDARY

PACKAGE = "PlanetImprovmentEntryWnd"
SCREEN = "CPlanetImprovementStatEntryWnd"
CUSTOM = []
REQUIRED = ["Plaent_Improvment_List_Back", "Planet_Improvment_Bonus_Title_1", "Planet_Improvment_Bonus_Image_1",
            "Planet_Improvment_Bonus_Value_1"]
W, H = 300, 22

OBJECTS = [
    obj("Plaent_Improvment_List_Back", tag="Frame", w=W, h=H, no_image=True),
    obj("Planet_Improvment_Bonus_Image_1", "Plaent_Improvment_List_Back", "PictureFrame", x=4, y=3, w=16, h=16),
    obj("Planet_Improvment_Bonus_Title_1", "Plaent_Improvment_List_Back", "StaticString", x=26, y=2, w=176, h=18),
    font("Planet_Improvment_Bonus_Title_Font", "Planet_Improvment_Bonus_Title_1", face=BODY_FACE, size=-11,
         color=TEXT_SECONDARY, align=0),
    obj("Planet_Improvment_Bonus_Value_1", "Plaent_Improvment_List_Back", "StaticString", x=206, y=2, w=W - 214,
        h=18),
    font("Planet_Improvment_Bonus_Value_Font", "Planet_Improvment_Bonus_Value_1", face=BODY_FACE, size=-11,
         color=TEXT, align=2, bold=True),
]
