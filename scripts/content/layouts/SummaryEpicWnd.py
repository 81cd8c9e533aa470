"""The summary's epic page (CSummaryEpicWnd): its title, the player's logo and the epic the game's
story wrote."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, BODY_SIZE, TEXT, TITLE_FACE, label, panel_look

PACKAGE = "SummaryEpicWnd"
SCREEN = "CSummaryEpicWnd"
CUSTOM = []
W, H = 992, 610
BACK = "Summary_Epic_Container"

OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("Summary_Epic_Logo", BACK, "PictureFrame", x=24, y=16, w=64, h=64),
    *label("Summary_Epic_Title", BACK, 104, 32, W - 128, 32, size=-22, colour=ACCENT, face=TITLE_FACE),
    obj("Summary_Epic_Text", BACK, "FormattedText", x=24, y=96, w=W - 48, h=H - 112),
    font("Summary_Epic_Text_Font", "Summary_Epic_Text", face=BODY_FACE, size=BODY_SIZE - 1, color=TEXT, align=0),
]
REQUIRED = [BACK, "Summary_Epic_Text", "Summary_Epic_Title", "Summary_Epic_Logo"]
