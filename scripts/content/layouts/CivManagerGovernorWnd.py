"""The civilization manager's governors page (CCivManagerGovernorWnd): the five mode buttons, the
list of items to replace and the list of replacements with their titles, and the Update button.
The governor mini map beside the mode buttons shows the colonies, ships and rally points the rows
name."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, button_states, label, panel_look

PACKAGE = "CivManagerGovernorWnd"
SCREEN = "CCivManagerGovernorWnd"
CUSTOM = ["MiniMap"]
W, H = 992, 610
BACK = "CivManager_Govenor_Back"
MODES = ["CivManager_Govenor_Starport_Button", "CivManager_Govenor_Ship_Button", "CivManager_Govenor_Planet_Button",
         "CivManager_Govenor_Shiptype_Button", "CivManager_Govenor_PlanetRally_Button"]
LIST_W, LIST_H = 380, 440


def button(name, x, y, w, tip=None):
    return [obj(name, BACK, "Button", x=x, y=y, w=w, h=30, states=button_states(30), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-11, color=TEXT, hover=ACCENT, bold=True)]


def column(n, x):
    return [*label(f"CivManager_Govenor_List_Title_{n}", BACK, x, 56, LIST_W, h=22, size=-13, colour=ACCENT),
            obj(f"CivManager_Govenor_List_Frame_{n}", BACK, "Frame", x=x, y=82, w=LIST_W, h=LIST_H + 8,
                states={"Mouse away": panel_look(LIST_W, LIST_H + 8)}),
            obj(f"CivManager_Govenor_List_{n}", BACK, "CustomListBox", x=x + 4, y=86, w=LIST_W - 8, h=LIST_H)]


OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    *label("CivManager_Govenors_Title", BACK, 16, 12, 400, h=24, size=-14, colour=ACCENT),
    *label("CivManager_Govenors_Map_Title", BACK, 16 + 2 * LIST_W + 40, 12, 180, h=24, size=-14,
           colour=TEXT_SECONDARY),
    *column(1, 16),
    *column(2, 16 + LIST_W + 24),
    *[row for i, name in enumerate(MODES)
      for row in button(name, 16 + 2 * LIST_W + 40, 82 + i * 40, 160, tip="Chooses what the lists hold.")],
    *button("CivManager_Govenor_Update_Button", 16 + LIST_W + 24 + LIST_W - 200, 82 + LIST_H + 20, 200,
            tip="Swaps every matching assignment of the empire."),
    # The galaxy with the selected row's colonies or ships picked out.
    obj("CivManager_Govenor_MiniMap_Window", BACK, "MiniMap", x=16 + 2 * LIST_W + 40, y=300, w=160, h=160),
]
REQUIRED = [BACK, "CivManager_Govenors_Title", "CivManager_Govenors_Map_Title", "CivManager_Govenor_Update_Button",
            "CivManager_Govenor_List_1", "CivManager_Govenor_List_2", "CivManager_Govenor_List_Title_1",
            "CivManager_Govenor_List_Title_2", *MODES]
