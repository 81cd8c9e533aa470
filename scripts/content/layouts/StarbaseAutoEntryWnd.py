"""One build priority of the starbase details screen: the ability's name (CStarbaseAutoEntry)."""
from layoutwriter import obj

from .common import label, panel_look

PACKAGE = "StarbaseAutoEntryWnd"
SCREEN = "CStarbaseAutoEntry"
CUSTOM = []
W, H = 220, 24

OBJECTS = [
    obj("Starbase_Que_Entry", tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    *label("Starbase_Que_Entry_Title", "Starbase_Que_Entry", 8, 3, W - 16, h=18, size=-11),
]
REQUIRED = ["Starbase_Que_Entry", "Starbase_Que_Entry_Title"]
