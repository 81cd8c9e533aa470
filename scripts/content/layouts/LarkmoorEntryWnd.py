"""One medal of the ranking screen's medal list: its picture and name (CLarkmoorMedalsEntryWnd)."""
from layoutwriter import font, obj

from .common import BODY_FACE, TEXT, panel_look

PACKAGE = "LarkmoorEntryWnd"
SCREEN = "CLarkmoorMedalsEntryWnd"
CUSTOM = []
REQUIRED = ["Larkmoor_Medals_ListBox_Entry", "Larkmoor_Entry_Medal_Picture", "Larkmoor_Entry_Title"]
W, H = 290, 40

OBJECTS = [
    obj("Larkmoor_Medals_ListBox_Entry", tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("Larkmoor_Entry_Medal_Picture", "Larkmoor_Medals_ListBox_Entry", "PictureFrame", x=6, y=4, w=32, h=32),
    obj("Larkmoor_Entry_Title", "Larkmoor_Medals_ListBox_Entry", "StaticString", x=48, y=10, w=W - 56, h=20),
    font("Larkmoor_Entry_Title_Font", "Larkmoor_Entry_Title", face=BODY_FACE, size=-12, color=TEXT, align=0),
]
