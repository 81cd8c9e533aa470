"""One row of the council page's votes list (CForeignDVEntryWnd): an empire's name and its votes."""
from layoutwriter import obj

from .common import label, panel_look

PACKAGE = "ForeignDVEntrywnd"
SCREEN = "CForeignDVEntryWnd"
CUSTOM = []
W, H = 290, 24
BACK = "Foreign_UP_Votes_Entry_Back"

OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    *label("Foreign_UP_Votes_Entry_Title", BACK, 8, 2, 190, 20),
    *label("Foreign_UP_Votes_Entry_Value", BACK, 200, 2, W - 208, 20, align=2),
]
REQUIRED = [BACK, "Foreign_UP_Votes_Entry_Title", "Foreign_UP_Votes_Entry_Value"]
