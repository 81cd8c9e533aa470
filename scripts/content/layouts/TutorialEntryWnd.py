"""One tutorial in the tutorial chooser: its picture, title and description (CTutorialEntryWnd)."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, TEXT_SECONDARY, TITLE_FACE, panel_look

PACKAGE = "TutorialEntryWnd"
SCREEN = "CTutorialEntryWnd"
CUSTOM = []
REQUIRED = ["Totorial_Entry_Back", "Totorial_Entry_Title", "Totorial_Descrtiption_Title", "Totorial_Entry_Image"]
W, H = 390, 72

OBJECTS = [
    obj("Totorial_Entry_Back", tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("Totorial_Entry_Image", "Totorial_Entry_Back", "PictureFrame", x=8, y=6, w=80, h=60),
    obj("Totorial_Entry_Title", "Totorial_Entry_Back", "StaticString", x=100, y=10, w=W - 110, h=22),
    font("Totorial_Entry_Title_Font", "Totorial_Entry_Title", face=TITLE_FACE, size=-14, color=ACCENT, align=0),
    obj("Totorial_Descrtiption_Title", "Totorial_Entry_Back", "StaticString", x=100, y=36, w=W - 110, h=28),
    font("Totorial_Descrtiption_Font", "Totorial_Descrtiption_Title", face=BODY_FACE, size=-11,
         color=TEXT_SECONDARY, align=0),
]
