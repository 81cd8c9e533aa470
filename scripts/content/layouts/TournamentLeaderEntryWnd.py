"""One score of the tournament screen's leaderboard: the player's name and score
(CTournamentLeaderEntryWnd)."""
from layoutwriter import font, obj

from .common import BODY_FACE, TEXT, panel_look

PACKAGE = "TournamentLeaderEntryWnd"
SCREEN = "CTournamentLeaderEntryWnd"
CUSTOM = []
REQUIRED = ["Tournament_Leaderboard_List_Entry", "Tournament_Leaderboard_Title", "Tournament_Leaderboard_Value"]
W, H = 290, 30

OBJECTS = [
    obj("Tournament_Leaderboard_List_Entry", tag="Frame", w=W, h=H,
        states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("Tournament_Leaderboard_Title", "Tournament_Leaderboard_List_Entry", "StaticString", x=10, y=5, w=190, h=20),
    font("Tournament_Leaderboard_Title_Font", "Tournament_Leaderboard_Title", face=BODY_FACE, size=-12, color=TEXT,
         align=0),
    obj("Tournament_Leaderboard_Value", "Tournament_Leaderboard_List_Entry", "StaticString", x=200, y=5, w=W - 210,
        h=20),
    font("Tournament_Leaderboard_Value_Font", "Tournament_Leaderboard_Value", face=BODY_FACE, size=-12, color=TEXT,
         align=2),
]
