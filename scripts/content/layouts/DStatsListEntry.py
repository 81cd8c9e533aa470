"""One figure row of the statistics page (CDomesticStatsEntryWnd): a label and its value."""
from layoutwriter import obj

from .common import TEXT, TEXT_SECONDARY, label, panel_look

PACKAGE = "DStatsListEntry"
SCREEN = "CDomesticStatsEntryWnd"
CUSTOM = []
W, H = 364, 24
BACK = "DStatsListEntry_BG"

OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    *label("Entry_Title", BACK, 8, 2, 220, h=20, colour=TEXT_SECONDARY),
    *label("Entry_Value", BACK, 232, 2, W - 240, h=20, colour=TEXT, align=2),
]
REQUIRED = [BACK, "Entry_Title", "Entry_Value"]
