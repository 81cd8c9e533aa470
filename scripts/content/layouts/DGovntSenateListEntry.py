"""One party of the government screen's senate rundown (CSenateListEntry): its logo, its name
and its share of the seats."""
from layoutwriter import obj

from .common import TEXT, label, panel_look

PACKAGE = "DGovntSenateListEntry"
SCREEN = "CSenateListEntry"
CUSTOM = []
W, H = 278, 28
BACK = "SenateListEntry_BG"

OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("SenateListEntry_Party_Icon", BACK, "PictureFrame", x=4, y=2, w=24, h=24),
    *label("SenateListEntry_PartyName_Title", BACK, 34, 5, 170, h=18, colour=TEXT),
    *label("SenateListEntry_PartyPercent_Value", BACK, 208, 5, 62, h=18, colour=TEXT, align=2),
]
REQUIRED = [BACK, "SenateListEntry_Party_Icon", "SenateListEntry_PartyName_Title",
            "SenateListEntry_PartyPercent_Value"]
