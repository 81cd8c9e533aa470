"""The planets and ships list (CPlanetShipListWnd), the main screen's side panel: mode buttons,
search and close, the player's logo with four summary figures, four filter buttons, the sort
spinner and the list of planet or ship rows. The screen takes the back's size and position."""
from layoutwriter import font, obj

from .common import (ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, button_states, label, panel_look, spinner)

PACKAGE = "PlanetShipListWnd"
SCREEN = "CPlanetShipListWnd"
CUSTOM = []
W, H = 340, 600
BACK = "PlanetShip_List_Back"


def button(name, x, y, w, tip, h=24):
    return [obj(name, BACK, "Button", x=x, y=y, w=w, h=h, states=button_states(h), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-10, color=TEXT, hover=ACCENT, bold=True)]


FILTERS = [("PlanetShip_List_Filter_Button_4", "Shows every row."),
           ("PlanetShip_List_Filter_Button_1", "Shows your own planets or ships."),
           ("PlanetShip_List_Filter_Button_2", "Shows other empires' planets or ships."),
           ("PlanetShip_List_Filter_Button_3", "Shows unowned planets, or every starbase.")]
FILTER_W = (W - 16 - 3 * 2) // 4
LIST_Y = 150

OBJECTS = [
    obj(BACK, tag="Frame", x=4, y=70, w=W, h=H, states={"Mouse away": panel_look(W, H)}),
    *button("PlanetShip_List_Planet_Button", 8, 8, 90, "Lists planets."),
    *button("PlanetShip_List_Ship_Button", 100, 8, 90, "Lists ships, fleets and starbases."),
    *button("PlanetShip_List_Search_Button", 192, 8, 80, "Finds a planet or ship by name."),
    *button("PlanetShip_List_Close_Button", W - 62, 8, 54, "Closes the list."),
    obj("PlanetShip_List_Stat_Image", BACK, "PictureFrame", x=8, y=40, w=48, h=48),
    *[row for i in range(4) for row in (
        label(f"PlanetShip_List_Stat_Title_{i + 1}", BACK, 62 + (i % 2) * 140, 42 + (i // 2) * 22, 58, h=18,
              colour=TEXT_SECONDARY, size=-10) +
        label(f"PlanetShip_List_Stat_Value_{i + 1}", BACK, 120 + (i % 2) * 140, 42 + (i // 2) * 22, 80, h=18,
              size=-10))],
    *[row for i, (name, tip) in enumerate(FILTERS) for row in button(name, 8 + i * (FILTER_W + 2), 94, FILTER_W, tip)],
    *spinner("PlanetShip_List_Spinner_Back", BACK, 8, 122, W - 16, tip="How the list is sorted; click the name to "
             "reverse the order."),
    obj("PlanetShip_Item_List_Frame", BACK, "Frame", x=6, y=LIST_Y, w=W - 12, h=H - LIST_Y - 6,
        states={"Mouse away": panel_look(W - 12, H - LIST_Y - 6, inner=True)}),
    obj("PlanetShip_Item_List_Back", BACK, "CustomListBox", x=8, y=LIST_Y + 2, w=W - 16, h=H - LIST_Y - 10),
]
REQUIRED = [o["OBJID"] for o in OBJECTS if o["TAG"] != "Font" and not o["OBJID"].endswith("_Frame")]
