"""One line of the research screen's effect list: a title, an item or a blank separator
(CResearchBonusEntry)."""
from layoutwriter import font, obj

from .common import BODY_FACE, TEXT

PACKAGE = "ResearchBonusEntry"
SCREEN = "CResearchBonusEntry"
CUSTOM = []
REQUIRED = ["Research_Context_List_Entry", "Research_Bonus_Title"]
W, H = 240, 16

OBJECTS = [
    obj("Research_Context_List_Entry", tag="Frame", w=W, h=H, no_image=True),
    obj("Research_Bonus_Title", "Research_Context_List_Entry", "StaticString", x=4, y=0, w=W - 8, h=H),
    font("Research_Bonus_Title_Font", "Research_Bonus_Title", face=BODY_FACE, size=-11, color=TEXT, align=0),
]
