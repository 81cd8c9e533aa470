"""One figure row of the minor race page's list (CMinorRaceEntryWnd): a title and its value."""
from layoutwriter import obj

from .common import TEXT, TEXT_SECONDARY, label, panel_look

PACKAGE = "MinorRaceEntryWnd"
SCREEN = "CMinorRaceEntryWnd"
CUSTOM = []
W, H = 300, 24
BACK = "Foreign_Minor_Entry_Back"

OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    *label("Foreign_Minor_Entry_Title", BACK, 8, 2, 190, h=20, colour=TEXT_SECONDARY),
    *label("Foreign_Minor_Entry_Value", BACK, 200, 2, W - 208, h=20, colour=TEXT, align=2),
]
REQUIRED = [BACK, "Foreign_Minor_Entry_Title", "Foreign_Minor_Entry_Value"]
