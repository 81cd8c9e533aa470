"""The foreign affairs screen's frame (CForeignWnd): the title, the six tab buttons, the Done button
and the property page that holds the pages. The frame covers the screen; the pages are 992 x 610 and
sit in the page control at (16, 112)."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, TEXT, TITLE_FACE, button_states, dialog_panel_look

PACKAGE = "ForeignWnd"
SCREEN = "CForeignWnd"
CUSTOM = ["PropertyPage"]
W, H = 1024, 768
BACK = "Foreign_Window_Back"
TABS = ["Foreign_Relations_Tab", "Foreign_Treaties_Tab", "Foreign_Stats_Tab", "Foreign_Report_Tab",
        "Foreign_United_Tab", "Foreign_Minor_Tab"]
TAB_W, TAB_X, TAB_Y = 156, 16, 72
PAGE_X, PAGE_Y, PAGE_W, PAGE_H = 16, 112, 992, 610


def tab(i):
    name = TABS[i]
    return [obj(name, BACK, "Button", x=TAB_X + i * (TAB_W + 10), y=TAB_Y, w=TAB_W, h=30, states=button_states(30)),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": dialog_panel_look(W, H)}),
    obj("Foreign_Screen_Title", BACK, "StaticString", x=16, y=14, w=600, h=32),
    font("Foreign_Screen_Title_Font", "Foreign_Screen_Title", face=TITLE_FACE, size=-22, color=TEXT, align=0),
    *[row for i in range(len(TABS)) for row in tab(i)],
    obj("Foreign_Diologue_Propertie_Sheet", BACK, "PropertyPage", x=PAGE_X, y=PAGE_Y, w=PAGE_W, h=PAGE_H),
    obj("Foreign_Done_Button", BACK, "Button", x=W - 16 - 140, y=H - 40, w=140, h=30, states=button_states(30),
        tooltip="Returns to the galaxy map."),
    font("Foreign_Done_Button_Font", "Foreign_Done_Button", face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT,
         bold=True),
]
REQUIRED = [BACK, "Foreign_Screen_Title", "Foreign_Diologue_Propertie_Sheet", "Foreign_Done_Button", *TABS]
