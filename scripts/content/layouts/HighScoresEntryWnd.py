"""One finished game in the high scores: rank, race logo, leader and score (CHighScoresEntry)."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, TEXT, TITLE_FACE, panel_look

PACKAGE = "HighScoresEntryWnd"
SCREEN = "CHighScoresEntry"
CUSTOM = []
REQUIRED = ["High_Scores_Box_List_Entry_Back", "High_Scores_Rank_Title", "High_Scores_Race_Title",
            "High_Scores_Score_Value", "High_Scores_Race_Logo"]
W, H = 500, 44

OBJECTS = [
    obj("High_Scores_Box_List_Entry_Back", tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("High_Scores_Rank_Title", "High_Scores_Box_List_Entry_Back", "StaticString", x=8, y=10, w=40, h=24),
    font("High_Scores_Rank_Title_Font", "High_Scores_Rank_Title", face=TITLE_FACE, size=-16, color=ACCENT, align=1),
    obj("High_Scores_Race_Logo", "High_Scores_Box_List_Entry_Back", "PictureFrame", x=56, y=6, w=32, h=32),
    obj("High_Scores_Race_Title", "High_Scores_Box_List_Entry_Back", "StaticString", x=100, y=12, w=260, h=20),
    font("High_Scores_Race_Title_Font", "High_Scores_Race_Title", face=BODY_FACE, size=-12, color=TEXT, align=0),
    obj("High_Scores_Score_Value", "High_Scores_Box_List_Entry_Back", "StaticString", x=368, y=12, w=W - 380, h=20),
    font("High_Scores_Score_Value_Font", "High_Scores_Score_Value", face=BODY_FACE, size=-12, color=TEXT, align=2),
]
