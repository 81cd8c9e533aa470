"""One project of the colony management screen's project list: icon, name and brief text
(CPlanetImprovementEntryWnd)."""
from layoutwriter import font, obj

from .common import BODY_FACE, TEXT, TEXT_SECONDARY, panel_look

PACKAGE = "PlanetEntryWnd"
SCREEN = "CPlanetImprovementEntryWnd"
CUSTOM = []
REQUIRED = ["Planet_Part_Entry_Back", "Planet_Part_Name_Title", "Planet_Part_Picture", "Planet_Part_Stat_Title"]
W, H = 270, 44

OBJECTS = [
    obj("Planet_Part_Entry_Back", tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("Planet_Part_Picture", "Planet_Part_Entry_Back", "PictureFrame", x=4, y=4, w=36, h=36),
    obj("Planet_Part_Name_Title", "Planet_Part_Entry_Back", "StaticString", x=46, y=4, w=W - 52, h=18),
    font("Planet_Part_Name_Font", "Planet_Part_Name_Title", face=BODY_FACE, size=-12, color=TEXT, align=0,
         bold=True),
    obj("Planet_Part_Stat_Title", "Planet_Part_Entry_Back", "StaticString", x=46, y=22, w=W - 52, h=18),
    font("Planet_Part_Stat_Font", "Planet_Part_Stat_Title", face=BODY_FACE, size=-10, color=TEXT_SECONDARY, align=0),
]
