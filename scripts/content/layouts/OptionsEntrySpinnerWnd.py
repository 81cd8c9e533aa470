"""A number option of the options screen: its title and a spinner (CSpinnerOptionsEntryWnd)."""
from layoutwriter import font, obj

from .common import BODY_FACE, TEXT, spinner

PACKAGE = "OptionsEntrySpinnerWnd"
SCREEN = "CSpinnerOptionsEntryWnd"
CUSTOM = []
REQUIRED = ["Options_Entry_Spinner_Back", "Options_Entry_Spinner", "Options_Entry_Spinner_Title"]
W, H = 300, 56

OBJECTS = [
    obj("Options_Entry_Spinner_Back", tag="Frame", w=W, h=H),
    obj("Options_Entry_Spinner_Title", "Options_Entry_Spinner_Back", "StaticString", x=8, y=2, w=W - 16, h=18),
    font("Options_Entry_Spinner_Title_Font", "Options_Entry_Spinner_Title", face=BODY_FACE, size=-12, color=TEXT,
         align=0),
    *spinner("Options_Entry_Spinner", "Options_Entry_Spinner_Back", 12, 24, 200),
]
