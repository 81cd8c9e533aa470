"""One statistic of the planet details screen: picture, name, value and the two ranks
(CPlanetDetailsStatsEntryWnd)."""
from layoutwriter import font, obj

from .common import BODY_FACE, TEXT, TEXT_SECONDARY, panel_look

PACKAGE = "PlanetDetailsStatsEntryWnd"
SCREEN = "CPlanetDetailsStatsEntryWnd"
CUSTOM = []
REQUIRED = ["Planet_Details_Entry_Back", "Planet_Details_Entry_Picture", "Planet_Details_Entry_Stat_Title",
            "Planet_Details_Entry_Stat_Value", "Planet_Details_CivRank_Title", "Planet_Details_GalRank_Title"]
W, H = 550, 28

OBJECTS = [
    obj("Planet_Details_Entry_Back", tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("Planet_Details_Entry_Picture", "Planet_Details_Entry_Back", "PictureFrame", x=4, y=4, w=20, h=20),
    obj("Planet_Details_Entry_Stat_Title", "Planet_Details_Entry_Back", "StaticString", x=28, y=5, w=110, h=18),
    font("Planet_Details_Entry_Stat_Title_Font", "Planet_Details_Entry_Stat_Title", face=BODY_FACE, size=-11,
         color=TEXT_SECONDARY, align=0),
    obj("Planet_Details_Entry_Stat_Value", "Planet_Details_Entry_Back", "StaticString", x=140, y=5, w=100, h=18),
    font("Planet_Details_Entry_Stat_Value_Font", "Planet_Details_Entry_Stat_Value", face=BODY_FACE, size=-11,
         color=TEXT, align=2, bold=True),
    obj("Planet_Details_CivRank_Title", "Planet_Details_Entry_Back", "StaticString", x=256, y=5, w=140, h=18),
    font("Planet_Details_CivRank_Font", "Planet_Details_CivRank_Title", face=BODY_FACE, size=-11, color=TEXT,
         align=0),
    obj("Planet_Details_GalRank_Title", "Planet_Details_Entry_Back", "StaticString", x=404, y=5, w=140, h=18),
    font("Planet_Details_GalRank_Font", "Planet_Details_GalRank_Title", face=BODY_FACE, size=-11, color=TEXT,
         align=0),
]
