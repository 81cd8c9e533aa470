"""One totals row of a summary list: a small picture and a title, as an ability bonus or an
improvement total (CSummaryTotalsEntryWnd)."""
from layoutwriter import font, obj

from .common import BODY_FACE, TEXT

PACKAGE = "SummaryTotalsEntryWnd"
SCREEN = "CSummaryTotalsEntryWnd"
CUSTOM = []
REQUIRED = ["Improvment_Totals_Entry_Back", "Planet_Improvment_Bonus_Title_1", "Planet_Improvment_Bonus_Image_1"]
W, H = 250, 22

OBJECTS = [
    obj("Improvment_Totals_Entry_Back", tag="Frame", w=W, h=H, no_image=True),
    obj("Planet_Improvment_Bonus_Image_1", "Improvment_Totals_Entry_Back", "PictureFrame", x=4, y=3, w=16, h=16),
    obj("Planet_Improvment_Bonus_Title_1", "Improvment_Totals_Entry_Back", "StaticString", x=26, y=1, w=W - 30, h=20),
    font("Planet_Improvment_Bonus_Title_1_Font", "Planet_Improvment_Bonus_Title_1", face=BODY_FACE, size=-11,
         color=TEXT, align=0),
]
