"""One tournament in the tournament screen's row: its icon (CTournamentEntry)."""
from layoutwriter import obj

from .common import panel_look

PACKAGE = "TournamentGridIconWnd"
SCREEN = "CTournamentEntry"
CUSTOM = []
REQUIRED = ["Tournament_Grid_List_Entry", "Tournament_Grid_List_Entry_Icon"]
W, H = 140, 108

OBJECTS = [
    obj("Tournament_Grid_List_Entry", tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("Tournament_Grid_List_Entry_Icon", "Tournament_Grid_List_Entry", "PictureFrame", x=6, y=6, w=W - 12,
        h=H - 12),
]
