"""The fleet manager (CFleetManagerWnd): the ships standing on the fleet's tile and the fleet's
members side by side, Add and Remove between them, a panel for the row last chosen in each list, the
fleet's overview with its logistics bars, and the fleet's order and command buttons. The screen takes
its background's size and place; the background is centred."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import (ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, dialog_panel_look, label,
                     panel_look)

PACKAGE = "FleetManagerWnd"
SCREEN = "CFleetManagerWnd"
CUSTOM = []
W, H = 960, 700
BACK = "FleetMan_Back"
LIST_W, LIST_H = 296, 300
# The six figures: class name, symbol, colour.
CLASSES = [("Beam", "bolt", 0x48C6FF), ("Shield", "shield", 0x48C6FF), ("Missile", "arrow", 0xFF9F48),
           ("Point", "cross", 0xFF9F48), ("Mass", "circle", 0xC8D060), ("Armor", "square", 0xC8D060)]
ORDER_BUTTONS = ["FleetMan_All_Sweep_Button", "FleetMan_All_Retreat_Button", "FleetMan_All_Rally_Button",
                 "FleetMan_All_Guard_Button", "FleetMan_All_Sentry_Button", "FleetMan_All_Survey_Button",
                 "FleetMan_All_Attack_Button", "FleetMan_All_Build_Button", "FleetMan_All_Upgrade_Button",
                 "FleetMan_Intel_Button", "FleetMan_All_Disband_Button"]
CHECKED = {"FleetMan_All_Sweep_Button", "FleetMan_All_Retreat_Button", "FleetMan_All_Rally_Button",
           "FleetMan_All_Guard_Button", "FleetMan_All_Sentry_Button", "FleetMan_All_Survey_Button",
           "FleetMan_All_Attack_Button"}


def figures(prefix, x, y):
    """Six value and image pairs in two columns."""
    rows = []
    for i, (name, symbol, colour) in enumerate(CLASSES):
        fx, fy = x + (i % 2) * 130, y + (i // 2) * 28
        rows += [obj(f"{prefix}_{name}_Image", BACK, "Frame", x=fx, y=fy, w=24, h=24,
                     states={"Mouse away": look(Picture(f"FleetMan_{symbol}_24.png", (24, 24), "icon",
                                                        colours=[colour], symbol=symbol))}),
                 obj(f"{prefix}_{name}_Value", BACK, "StaticString", x=fx + 30, y=fy + 2, w=90, h=20),
                 font(f"{prefix}_{name}_Value_Font", f"{prefix}_{name}_Value", face=BODY_FACE, size=-13, color=TEXT,
                      align=0, bold=True)]
    return rows


def panel(name, x, y, w, h):
    return obj(name, BACK, "Frame", x=x, y=y, w=w, h=h, states={"Mouse away": panel_look(w, h, inner=True)})


def button(name, x, y, w, tip=None, tag="Button"):
    return [obj(name, BACK, tag, x=x, y=y, w=w, h=28, states=button_states(), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-11, color=TEXT, hover=ACCENT, bold=True)]


def side_panel(prefix, title, stats_title, stats_value, picture, x):
    """The panel under a list that describes its chosen row."""
    return [panel(f"{prefix}_Panel_Frame", x, 400, LIST_W, 236),
            *label(title, BACK, x + 8, 406, LIST_W - 16, h=22, size=-13, colour=ACCENT),
            obj(picture, BACK, "PictureFrame", x=x + 8, y=432, w=48, h=48),
            *label(stats_title, BACK, x + 64, 432, 110, h=60, size=-11, colour=TEXT_SECONDARY),
            *label(stats_value, BACK, x + 176, 432, LIST_W - 184, h=60, size=-11),
            *figures(prefix, x + 8, 500)]


OBJECTS = [
    obj(BACK, tag="Frame", x=(1024 - W) // 2, y=(768 - H) // 2, w=W, h=H, states={"Mouse away": dialog_panel_look(W, H)},
        scripts={"Object.Left": f"System.ScreenWidth/2-{W // 2}", "Object.Top": f"System.ScreenHeight/2-{H // 2}"}),
    obj("FleetMan_Title", BACK, "StaticString", x=16, y=10, w=W - 32, h=26),
    font("FleetMan_Title_Font", "FleetMan_Title", face=TITLE_FACE, size=-18, color=TEXT, align=0),
    *label("FleetMan_Stacked_Title", BACK, 16, 44, LIST_W, h=22, size=-13, colour=ACCENT),
    *label("FleetMan_Fleet_Title", BACK, 16 + LIST_W + 64, 44, LIST_W, h=22, size=-13, colour=ACCENT),
    *label("FleetMan_All_Title", BACK, W - 16 - 208, 44, 208, h=22, size=-13, colour=ACCENT),
    panel("FleetMan_Stacked_Frame", 16, 68, LIST_W, LIST_H + 12),
    obj("FleetMan_Stacked_List_Back", BACK, "CustomListBox", x=24, y=74, w=LIST_W - 16, h=LIST_H),
    panel("FleetMan_Fleet_Frame", 16 + LIST_W + 64, 68, LIST_W, LIST_H + 12),
    obj("FleetMan_Fleet_List_Back", BACK, "CustomListBox", x=24 + LIST_W + 64, y=74, w=LIST_W - 16, h=LIST_H),
    *button("FleetMan_Add_Button", 16 + LIST_W + 8, 170, 48, "Moves the chosen ship into the fleet."),
    *button("FleetMan_Remove_Button", 16 + LIST_W + 8, 210, 48, "Moves the chosen member out of the fleet."),
    *side_panel("FleetMan", "FleetMan_Context_Name_Title", "FleetMan_Context_Stats_Title",
                "FleetMan_Context_Stats_Value", "FleetMan_Details_Picture", 16),
    *button("FleetMan_Details_Button", 16 + LIST_W - 120, 406, 112),
    *side_panel("FleetMan_Fleet_Context", "FleetMan_Fleet_Context_Title", "FleetMan_Fleet_Context_Stats_Title",
                "FleetMan_Fleet_Context_Stats_Value", "FleetMan_Fleet_Context_Frame_Picture", 16 + LIST_W + 64),
    *button("FleetMan_Fleet_Context_Details_Button", 16 + 2 * LIST_W + 64 - 120, 406, 112),
    panel("FleetMan_All_Frame", W - 16 - 208, 68, 208, 568),
    *label("FleetMan_All_Name_Title", BACK, W - 16 - 200, 74, 192, h=22, size=-13),
    *label("FleetMan_All_Stats_Title", BACK, W - 16 - 200, 100, 100, h=70, colour=TEXT_SECONDARY),
    *label("FleetMan_All_Stats_Value", BACK, W - 16 - 96, 100, 88, h=70, align=2),
    *label("FleetMan_Logistics_Title", BACK, W - 16 - 200, 176, 192, h=20),
    obj("FleetMan_Logistics_Needed_Value", BACK, "Slider", x=W - 16 - 200, y=200, w=192, h=12,
        states={"Mouse away": look(Picture("FleetMan_Bar_Needed.png", (16, 12), "solid", colours=[0xFFFFFF]))}),
    obj("FleetMan_Logistics_Used_Value", BACK, "Slider", x=W - 16 - 200, y=216, w=192, h=12,
        states={"Mouse away": look(Picture("FleetMan_Bar_Used.png", (16, 12), "solid", colours=[0x48C6FF]))}),
    *figures("FleetMan_All", W - 16 - 200, 240),
    *label("FleetMan_Destination_Title", BACK, W - 16 - 200, 330, 192, h=20, colour=TEXT_SECONDARY),
    *label("FleetMan_Destination_Value", BACK, W - 16 - 200, 350, 192, h=20),
    *[row for i, name in enumerate(ORDER_BUTTONS)
      for row in button(name, W - 16 - 200 + (i % 2) * 98, 380 + (i // 2) * 34, 94,
                        tag="Checkbox" if name in CHECKED else "Button")],
    *button("FleetMan_Cancel_Button", W - 16 - 134, H - 44, 134, "Closes this screen."),
]
REQUIRED = [o["OBJID"] for o in OBJECTS if o["TAG"] != "Font" and o["OBJID"] != BACK]
