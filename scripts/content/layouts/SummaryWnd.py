"""The end-of-game summary's frame (CSummaryWnd): the title, the eight tab buttons, the page
control that holds the eight pages and Done. The frame covers the screen; the pages are 992 x 610
and sit in the page control at (16, 100)."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, TEXT, TITLE_FACE, button_states, dialog_panel_look

PACKAGE = "SummaryWnd"
SCREEN = "CSummaryWnd"
CUSTOM = ["PropertyPage"]
W, H = 1024, 768
BACK = "Summary_Screen_Back"
TABS = ["Summary_Overview_Button", "Summary_Summary_Button", "Summary_Technology_Button", "Summary_Military_Button",
        "Summary_Economy_Button", "Summary_Social_Button", "Summary_Timeline_Button", "Summary_Epic_Button"]
TAB_W, TAB_X, TAB_Y = 118, 16, 56
PAGE_X, PAGE_Y, PAGE_W, PAGE_H = 16, 100, 992, 610


def tab(i):
    name = TABS[i]
    return [obj(name, BACK, "Button", x=TAB_X + i * (TAB_W + 6), y=TAB_Y, w=TAB_W, h=30, states=button_states(30)),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": dialog_panel_look(W, H)}),
    obj("Summary_Title", BACK, "StaticString", x=16, y=12, w=700, h=30),
    font("Summary_Title_Font", "Summary_Title", face=TITLE_FACE, size=-22, color=TEXT, align=0),
    *[row for i in range(len(TABS)) for row in tab(i)],
    obj("Summary_Propertie_Sheet", BACK, "PropertyPage", x=PAGE_X, y=PAGE_Y, w=PAGE_W, h=PAGE_H),
    obj("Summary_Done_Button", BACK, "Button", x=W - 16 - 140, y=H - 44, w=140, h=30, states=button_states(30),
        tooltip="Closes the summary."),
    font("Summary_Done_Button_Font", "Summary_Done_Button", face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT,
         bold=True),
]
REQUIRED = [BACK, "Summary_Propertie_Sheet", "Summary_Done_Button", "Summary_Title", *TABS]
