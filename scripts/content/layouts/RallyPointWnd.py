"""The rally point dialog (CRallyPointWnd): a list of rally point types (setting a point) or of the
player's rally points (assigning a ship or colony), the chosen entry's description, the point's
name, a minimap with the rally points, and Cancel, Disband and Set. The dialog takes its
background's size and place; the background is centred."""
from layoutwriter import font, obj

from .common import (ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, dialog_panel_look,
                     entry_field, label, panel_look)

PACKAGE = "RallyPointWnd"
SCREEN = "CRallyPointWnd"
CUSTOM = ["MiniMap"]
W, H = 560, 400
BACK = "Rally_Window_Back"
NAME_LIMIT = 64


def button(name, x, tip):
    return [obj(name, BACK, "Button", x=x, y=H - 44, w=120, h=28, states=button_states(), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


OBJECTS = [
    obj(BACK, tag="Frame", x=(1024 - W) // 2, y=(768 - H) // 2, w=W, h=H, states={"Mouse away": dialog_panel_look(W, H)},
        scripts={"Object.Left": f"System.ScreenWidth/2-{W // 2}", "Object.Top": f"System.ScreenHeight/2-{H // 2}"}),
    obj("Rally_Diologue_Title", BACK, "StaticString", x=16, y=10, w=W - 32, h=26),
    font("Rally_Diologue_Title_Font", "Rally_Diologue_Title", face=TITLE_FACE, size=-18, color=TEXT, align=0),
    *entry_field("Rally_Details_Title", BACK, 16, 44, 260, 26, NAME_LIMIT),
    font("Rally_Details_Title_Font", "Rally_Details_Title", face=BODY_FACE, size=-12, color=TEXT, align=0, x=4),
    *label("Rally_Details_List_Title", BACK, 16, 78, 260, h=20, size=-12, colour=ACCENT),
    obj("Rally_Details_List_Back", BACK, "ListBox", x=16, y=102, w=260, h=140,
        states={"Mouse away": panel_look(260, 140, inner=True)}),
    font("Rally_Details_List_Back_Font", "Rally_Details_List_Back", face=BODY_FACE, size=-12, color=TEXT, align=0,
         x=6),
    obj("Rally_Details_Text_Back", BACK, "FormattedText", x=16, y=250, w=260, h=96),
    font("Rally_Details_Text_Back_Font", "Rally_Details_Text_Back", face=BODY_FACE, size=-11, color=TEXT_SECONDARY,
         align=0),
    obj("Rally_MiniMap_Frame", BACK, "Frame", x=288, y=44, w=256, h=302,
        states={"Mouse away": panel_look(256, 302, inner=True)}),
    obj("Rally_MiniMap_Window", BACK, "MiniMap", x=292, y=66, w=248, h=248),
    *button("Rally_Button_1", W - 16 - 3 * 120 - 16, "Closes this dialog without a change."),
    *button("Rally_Button_2", W - 16 - 2 * 120 - 8, "Removes this rally point."),
    *button("Rally_Button_3", W - 16 - 120, "Keeps the choice."),
]
REQUIRED = [o["OBJID"] for o in OBJECTS if o["TAG"] != "Font" and not o["OBJID"].endswith("_Frame")]
