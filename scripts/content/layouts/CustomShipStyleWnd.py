"""The ship style designer: the style's template slots, the designs that can take a slot, the
place of the ship preview, and the Reset, Default, Change, Save, Play and Back buttons
(CCustomShipStyleWnd)."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, label, panel_look

PACKAGE = "CustomShipStyleWnd"
SCREEN = "CCustomShipStyleWnd"
CUSTOM = ["ModelViewWindow"]
BUTTONS = [("ShipList_Reset_Button", "Puts every slot back to its default design."),
           ("ShipList_Default_Button", "Puts the chosen slot back to its default design."),
           ("ShipList_Change_Button", "The chosen slot takes the chosen design."),
           ("ShipList_SaveStyle_Button", "Saves the style under a name."),
           ("ShipList_Back_Button", "Returns to the race designer without the changes."),
           ("ShipList_Play_Button", "The race takes this style.")]
REQUIRED = ["ShipList_Screen_Back", "ShipList_Title", "ShipList_Default_Title", "ShipList_Avalible_Title",
            "ShipList_List_Back", "ShipList_Avalible_List", "ShipList_Preview_Window"] + [b for b, _ in BUTTONS]
FULL = {"Object.Width": "System.ScreenWidth", "Object.Height": "System.ScreenHeight"}
BACK = "ShipList_Screen_Back"


def listing(name, x, y, w, h):
    return [obj(name, BACK, "CustomListBox", x=x, y=y, w=w, h=h, states={"Mouse away": panel_look(w, h, inner=True)})]


OBJECTS = [
    obj(BACK, tag="Frame", w=1024, h=768, scripts=FULL,
        states={"Mouse away": look(Picture("Setup_Back.png", (512, 384), "backdrop"))}),
    obj("ShipList_Title", BACK, "StaticString", x=0, y=16, w=1024, h=36, scripts={"Object.Width": "System.ScreenWidth"}),
    font("ShipList_Title_Font", "ShipList_Title", face=TITLE_FACE, size=-24, color=TEXT),
    *label("ShipList_Default_Title", BACK, 40, 64, 420, 22, colour=ACCENT),
    *listing("ShipList_List_Back", 40, 90, 420, 560),
    *label("ShipList_Avalible_Title", BACK, 484, 64, 500, 22, colour=ACCENT),
    *listing("ShipList_Avalible_List", 484, 90, 500, 250),
    obj("ShipList_Preview_Window", BACK, "ModelViewWindow", x=484, y=356, w=500, h=294),
]
for n, (button, tip) in enumerate(BUTTONS):
    OBJECTS += [obj(button, BACK, "Button", x=40 + n * 160, y=768 - 52, w=150, h=28, states=button_states(),
                    scripts={"Object.Top": "System.ScreenHeight-52"}, tooltip=tip),
                font(f"{button}_Font", button, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]
