"""The civilization manager's frame (CCivManagerWnd): the title and description, the seven tab
buttons, the Done button and the property page that holds the seven pages. The frame covers the
screen; the pages are 992 x 610 and sit in the page control at (16, 112)."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, dialog_panel_look, label

PACKAGE = "CivManagerWnd"
SCREEN = "CCivManagerWnd"
CUSTOM = ["PropertyPage"]
W, H = 1024, 768
BACK = "CivManager_Screen_Background"
TABS = ["CivManager_Details_Tab", "CivManager_Graphs_Tab", "CivManager_Government_Tab", "CivManager_Victory_Tab",
        "CivManager_Govenors_Tab", "CivManager_Stats_Tab", "CivManager_Events_Tab"]
# The tab titles the frame writes, one over each tab, in tab order.
TAB_TITLES = ["CivManager_Details_Title", "CivManager_Graphs_Title", "CivManager_Government_Title",
              "CivManager_Victory_Title", "CivManager_Govenors_Title", "CivManager_Stats_Title",
              "CivManager_Events_Tab_Title"]
TAB_W, TAB_X, TAB_Y = 136, 16, 76
PAGE_X, PAGE_Y, PAGE_W, PAGE_H = 16, 112, 992, 610


def tab(i):
    x = TAB_X + i * (TAB_W + 6)
    return [obj(TABS[i], BACK, "Button", x=x, y=TAB_Y, w=TAB_W, h=30, states=button_states(30)),
            obj(TAB_TITLES[i], TABS[i], "StaticString", x=0, y=0, w=TAB_W, h=30),
            font(f"{TAB_TITLES[i]}_Font", TAB_TITLES[i], face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT,
                 bold=True)]


OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": dialog_panel_look(W, H)}),
    obj("CivManager_Header_Back_Title", BACK, "StaticString", x=16, y=10, w=600, h=28),
    font("CivManager_Header_Back_Title_Font", "CivManager_Header_Back_Title", face=TITLE_FACE, size=-20, color=TEXT,
         align=0),
    *label("CivManager_Screen_Discription_Title", BACK, 16, 42, 820, h=24, colour=TEXT_SECONDARY),
    *[row for i in range(len(TABS)) for row in tab(i)],
    obj("CivManager_Propertie_Sheet", BACK, "PropertyPage", x=PAGE_X, y=PAGE_Y, w=PAGE_W, h=PAGE_H),
    obj("CivManager_Button_Place", BACK, "Button", x=W - 16 - 140, y=H - 40, w=140, h=30, states=button_states(30),
        tooltip="Returns to the galaxy map."),
    font("CivManager_Button_Place_Font", "CivManager_Button_Place", face=BODY_FACE, size=-12, color=TEXT,
         hover=ACCENT, bold=True),
]
REQUIRED = [BACK, "CivManager_Propertie_Sheet", "CivManager_Button_Place", "CivManager_Header_Back_Title",
            "CivManager_Screen_Discription_Title", *TABS, *TAB_TITLES]
