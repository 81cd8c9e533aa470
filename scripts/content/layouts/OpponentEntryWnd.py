"""One race of the opponents page's available list: portrait, name and logo (COpponentEntryWnd)."""
from layoutwriter import font, obj

from .common import BODY_FACE, TEXT, panel_look

PACKAGE = "OpponentEntryWnd"
SCREEN = "COpponentEntryWnd"
CUSTOM = []
REQUIRED = ["Opponent_Entry_Back", "Opponent_Entry_Picture", "Opponent_Entry_Name_Title", "Opponent_Entry_Logo_Image"]
W, H = 284, 44

OBJECTS = [
    obj("Opponent_Entry_Back", tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("Opponent_Entry_Picture", "Opponent_Entry_Back", "PictureFrame", x=4, y=4, w=36, h=36),
    obj("Opponent_Entry_Name_Title", "Opponent_Entry_Back", "StaticString", x=48, y=12, w=W - 48 - 48, h=20),
    font("Opponent_Entry_Name_Font", "Opponent_Entry_Name_Title", face=BODY_FACE, size=-12, color=TEXT, align=0),
    obj("Opponent_Entry_Logo_Image", "Opponent_Entry_Back", "PictureFrame", x=W - 40, y=6, w=32, h=32),
]
