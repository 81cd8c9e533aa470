"""The domestic policy screen's frame (CDomesticWnd): the title, the four tab buttons (economy,
trade, espionage, leases), the Done button and the property page that holds the four pages. The
frame is a panel over the galaxy map; the pages are 776 x 490 and sit in the page control at
(12, 84)."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, TEXT, TITLE_FACE, button_states, dialog_panel_look, panel_look

PACKAGE = "DomesticWnd"
SCREEN = "CDomesticWnd"
CUSTOM = ["PropertyPage"]
X, Y, W, H = 112, 48, 800, 622
BACK = "Domestic_Window_Back"
TABS = ["Domestic_Economic_Tab", "Domestic_Trade_Tab", "Domestic_Espionage_Tab", "Domestic_Lease_Tab"]
TAB_W = 150
PAGE_X, PAGE_Y, PAGE_W, PAGE_H = 12, 84, 776, 490


def tab(i):
    return [obj(TABS[i], BACK, "Button", x=12 + i * (TAB_W + 6), y=46, w=TAB_W, h=30, states=button_states(30)),
            font(f"{TABS[i]}_Font", TABS[i], face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


OBJECTS = [
    obj(BACK, tag="Frame", x=X, y=Y, w=W, h=H, states={"Mouse away": dialog_panel_look(W, H)}),
    obj("Domestic_Title", BACK, "StaticString", x=16, y=10, w=500, h=28),
    font("Domestic_Title_Font", "Domestic_Title", face=TITLE_FACE, size=-20, color=TEXT, align=0),
    *[row for i in range(len(TABS)) for row in tab(i)],
    obj("Domestic_Window", BACK, "PropertyPage", x=PAGE_X, y=PAGE_Y, w=PAGE_W, h=PAGE_H),
    obj("Domestic_Done_Button", BACK, "Button", x=W - 12 - 140, y=H - 40, w=140, h=30, states=button_states(30),
        tooltip="Returns to the galaxy map."),
    font("Domestic_Done_Button_Font", "Domestic_Done_Button", face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT,
         bold=True),
]
REQUIRED = [BACK, "Domestic_Title", "Domestic_Window", "Domestic_Done_Button", *TABS]
