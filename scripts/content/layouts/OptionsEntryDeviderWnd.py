"""A thin rule between groups of options on the options screen (CDividerOptionsEntryWnd)."""
from layoutwriter import obj

from .common import panel_look

PACKAGE = "OptionsEntryDeviderWnd"
SCREEN = "CDividerOptionsEntryWnd"
CUSTOM = []
REQUIRED = ["Options_Entry_Devider_Back"]
W, H = 300, 12

OBJECTS = [
    obj("Options_Entry_Devider_Back", tag="Frame", w=W, h=H),
    obj("Options_Entry_Devider_Line", "Options_Entry_Devider_Back", "Frame", x=8, y=0, w=W - 16, h=10,
        states={"Mouse away": panel_look(W - 16, 10, inner=True)}),
]
