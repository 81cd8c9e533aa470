"""The summary's overview page (CSummaryOverviewWnd): Victory or Defeat, the player's logo and total
score, and the story of how the game ended."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, TEXT, TITLE_FACE, label, panel_look

PACKAGE = "SummaryOverviewWnd"
SCREEN = "CSummaryOverviewWnd"
CUSTOM = []
W, H = 992, 610
BACK = "Summary_OverView_Container"

OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("Summary_OverView_Logo", BACK, "PictureFrame", x=32, y=32, w=128, h=128),
    *label("Summary_OverView_Title", BACK, 184, 40, W - 216, 48, size=-36, colour=ACCENT, face=TITLE_FACE),
    *label("Summary_OverView_Score_Title", BACK, 184, 104, W - 216, 28, size=-18, colour=TEXT, face=TITLE_FACE),
    obj("Summary_OverView_Text", BACK, "FormattedText", x=32, y=196, w=W - 64, h=H - 228),
    font("Summary_OverView_Text_Font", "Summary_OverView_Text", face=BODY_FACE, size=-15, color=TEXT, align=0),
]
REQUIRED = [BACK, "Summary_OverView_Title", "Summary_OverView_Score_Title", "Summary_OverView_Logo",
            "Summary_OverView_Text"]
