"""A heading over a group of options on the options screen (CHeaderOptionsEntryWnd)."""
from layoutwriter import font, obj

from .common import ACCENT, TITLE_FACE

PACKAGE = "OptionsEntrySectionWnd"
SCREEN = "CHeaderOptionsEntryWnd"
CUSTOM = []
REQUIRED = ["Options_Entry_Sectons_Back", "Options_Entry_Section_Title"]
W, H = 300, 30

OBJECTS = [
    obj("Options_Entry_Sectons_Back", tag="Frame", w=W, h=H),
    obj("Options_Entry_Section_Title", "Options_Entry_Sectons_Back", "StaticString", x=6, y=6, w=W - 12, h=22),
    font("Options_Entry_Section_Title_Font", "Options_Entry_Section_Title", face=TITLE_FACE, size=-14, color=ACCENT,
         align=0),
]
