"""One check-box option of the options screen: the box and the option's title
(CCheckboxOptionsEntryWnd)."""
from layoutwriter import font, obj

from .common import BODY_FACE, TEXT, checkbox

PACKAGE = "OptionsEntryWnd"
SCREEN = "CCheckboxOptionsEntryWnd"
CUSTOM = []
REQUIRED = ["Options_ListEntry_Back", "Options_Checkbox", "Options_ListEntry_Title"]
W, H = 300, 26

OBJECTS = [
    obj("Options_ListEntry_Back", tag="Frame", w=W, h=H),
    checkbox("Options_Checkbox", "Options_ListEntry_Back", 8, 4, tip="Turns this option on or off."),
    obj("Options_ListEntry_Title", "Options_ListEntry_Back", "StaticString", x=34, y=3, w=W - 40, h=20),
    font("Options_ListEntry_Title_Font", "Options_ListEntry_Title", face=BODY_FACE, size=-12, color=TEXT, align=0),
]
