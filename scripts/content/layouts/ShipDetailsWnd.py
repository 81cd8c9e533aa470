"""The ship details screen (CShipDetailsWnd): a ship, fleet or design with its 3D model, seven
readout rows, six combat figures, the description, the destination, the standing-order toggles and
the command buttons. The screen takes its background's size and place; the background is centred."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import (ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, dialog_panel_look, label,
                     panel_look)

PACKAGE = "ShipDetailsWnd"
SCREEN = "CShipDetailsWnd"
CUSTOM = ["ModelViewWindow"]
W, H = 900, 640
BACK = "Ship_Details_Screen_Back"

TOGGLES = [("Ship_Details_Sweep_Button", "Sweeps the sector for enemies."),
           ("Ship_Details_Retreat_Button", "Retreats from battles it cannot win."),
           ("Ship_Details_Attack_Button", "Attacks enemies in reach by itself."),
           ("Ship_Details_Guard_Button", "Guards its tile."),
           ("Ship_Details_Sentry_Button", "Waits here until an enemy comes near."),
           ("Ship_Details_Survey_Button", "Surveys anomalies by itself.")]
COMMANDS = [("Ship_Details_Rally_Button", "Sets the ship's rally point."),
            ("Ship_Details_Build_Button", "Builds or improves a base here."),
            ("Ship_Details_Upgrade_Button", "Refits the ship to a newer design."),
            ("Ship_Details_Disband_Button", "Decommissions the ship."),
            ("Ship_Details_Report_Button", "Opens the ship report."),
            ("Ship_Details_Done_Button", "Closes this screen.")]
# Combat figures: value control, symbol, colour.
FIGURES = [("ShipDetails_Beam_Value", "bolt", 0x48C6FF), ("ShipDetails_Missile_Value", "arrow", 0xFF9F48),
           ("ShipDetails_Mass_Value", "circle", 0xC8D060), ("ShipDetails_Shield_Value", "shield", 0x48C6FF),
           ("ShipDetails_Point_Value", "cross", 0xFF9F48), ("ShipDetails_Armor_Value", "square", 0xC8D060)]

REQUIRED = [BACK, "Ship_Details_Last_Ship", "Ship_Details_Next_Ship"] + [n for n, _ in TOGGLES + COMMANDS] + [
    "Ship_Details_Listbox", "Ship_Details_List_Scroll_Slider", "Ship_Details_Description_Text",
    "Ship_Details_3D_Window", "Ship_Details_Type_Picture", "Ship_Details_Race_Logo", "Ship_Details_Name_Title",
    "Ship_Details_Type_Title", "Ship_Details_Description_Title", "Ship_Details_Diologue_Title",
    "Ship_Details_Destination_Title", "Ship_Details_Destination_Value"] + [n for n, _, _ in FIGURES]


def button(name, x, y, w, tip, tag="Button"):
    return [obj(name, BACK, tag, x=x, y=y, w=w, h=28, states=button_states(), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-11, color=TEXT, hover=ACCENT, bold=True)]


def figure(name, symbol, colour, index):
    column, row = index % 3, index // 3
    x, y = 16 + column * 142, 452 + row * 30
    icon = name.replace("_Value", "_Image")
    return [obj(icon, BACK, "Frame", x=x, y=y, w=24, h=24,
                states={"Mouse away": look(Picture(f"ShipDetails_{symbol}_24.png", (24, 24), "icon",
                                                   colours=[colour], symbol=symbol))}),
            obj(name, BACK, "StaticString", x=x + 30, y=y + 2, w=100, h=20),
            font(f"{name}_Font", name, face=BODY_FACE, size=-13, color=TEXT, align=0, bold=True)]


OBJECTS = [
    obj(BACK, tag="Frame", x=(1024 - W) // 2, y=(768 - H) // 2, w=W, h=H, states={"Mouse away": dialog_panel_look(W, H)},
        scripts={"Object.Left": f"System.ScreenWidth/2-{W // 2}", "Object.Top": f"System.ScreenHeight/2-{H // 2}"}),
    obj("Ship_Details_Diologue_Title", BACK, "StaticString", x=16, y=10, w=W - 32, h=26),
    font("Ship_Details_Diologue_Title_Font", "Ship_Details_Diologue_Title", face=TITLE_FACE, size=-18, color=TEXT,
         align=0),
    *button("Ship_Details_Last_Ship", W - 16 - 2 * 70 - 6, 10, 70, "The previous ship."),
    *button("Ship_Details_Next_Ship", W - 16 - 70, 10, 70, "The next ship."),
    obj("Ship_Details_Name_Title", BACK, "StaticString", x=16, y=44, w=426, h=24),
    font("Ship_Details_Name_Title_Font", "Ship_Details_Name_Title", face=TITLE_FACE, size=-16, color=ACCENT, align=0),
    obj("Ship_Details_Type_Title", BACK, "StaticString", x=16, y=68, w=426, h=20),
    font("Ship_Details_Type_Title_Font", "Ship_Details_Type_Title", face=BODY_FACE, size=-12, color=TEXT_SECONDARY,
         align=0),
    obj("Ship_Details_3D_Frame", BACK, "Frame", x=16, y=94, w=426, h=350,
        states={"Mouse away": panel_look(426, 350, inner=True)}),
    obj("Ship_Details_3D_Window", BACK, "ModelViewWindow", x=20, y=98, w=418, h=342),
    obj("Ship_Details_Race_Logo", BACK, "PictureFrame", x=24, y=102, w=48, h=48),
    obj("Ship_Details_Type_Picture", BACK, "PictureFrame", x=386, y=102, w=48, h=48),
    *[row for i, (n, s, c) in enumerate(FIGURES) for row in figure(n, s, c, i)],
    obj("Ship_Details_List_Frame", BACK, "Frame", x=458, y=44, w=W - 474, h=170,
        states={"Mouse away": panel_look(W - 474, 170, inner=True)}),
    obj("Ship_Details_Listbox", BACK, "CustomListBox", x=466, y=50, w=W - 490, h=158),
    obj("Ship_Details_List_Scroll_Slider", BACK, "Slider", x=W - 22, y=50, w=4, h=158),
    *label("Ship_Details_Description_Title", BACK, 458, 222, W - 474, h=20, size=-12, colour=ACCENT),
    obj("Ship_Details_Description_Frame", BACK, "Frame", x=458, y=244, w=W - 474, h=200,
        states={"Mouse away": panel_look(W - 474, 200, inner=True)}),
    obj("Ship_Details_Description_Text", BACK, "FormattedText", x=466, y=250, w=W - 490, h=188),
    font("Ship_Details_Description_Text_Font", "Ship_Details_Description_Text", face=BODY_FACE, size=-11,
         color=TEXT, align=0),
    *label("Ship_Details_Destination_Title", BACK, 458, 452, 120, h=20, size=-12, colour=TEXT_SECONDARY),
    *label("Ship_Details_Destination_Value", BACK, 580, 452, W - 596, h=20, size=-12),
    *[row for i, (n, tip) in enumerate(TOGGLES) for row in button(n, 458 + (i % 3) * 142, 484 + (i // 3) * 34, 134,
                                                                    tip, "Checkbox")],
    *[row for i, (n, tip) in enumerate(COMMANDS[:4])
      for row in button(n, 16 + i * 142, H - 44, 134, tip, "Checkbox" if i == 0 else "Button")],
    *button("Ship_Details_Report_Button", W - 16 - 2 * 134 - 8, H - 44, 134, COMMANDS[4][1]),
    *button("Ship_Details_Done_Button", W - 16 - 134, H - 44, 134, COMMANDS[5][1]),
]
