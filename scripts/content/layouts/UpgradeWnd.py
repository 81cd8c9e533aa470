"""The ship upgrade screen (CUpgradeShipWnd): the source ship or class with its picture, model and
details, the list of designs it can be refitted to with the target's details, the refit time, four
payment plans with the treasury and weekly expenses afterwards, the upgrade-all box, Cancel and
Upgrade. The screen takes its background's size; the background is centred."""
from layoutwriter import font, obj

from .common import (ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, checkbox, dialog_panel_look,
                     label, panel_look)

PACKAGE = "UpgradeWnd"
SCREEN = "CUpgradeShipWnd"
CUSTOM = ["ModelViewWindow"]
W, H = 900, 612
BACK = "Upgrade_Diologue_Back"
COLUMN = 272
# Attack and defence values in the order beam, missile, mass driver, shield, point defence, armor.
VALUES = ["Beam", "Missile", "Mass", "Shield", "Point", "Armor"]


def listing(name, tag, x, y, w, h):
    return [obj(name, BACK, tag, x=x, y=y, w=w, h=h, states={"Mouse away": panel_look(w, h, inner=True)}),
            font(f"{name}_Font", name, face=BODY_FACE, size=-11, color=TEXT, align=0)]


def values(prefix, x, y):
    rows = []
    for i, stem in enumerate(VALUES):
        rows += label(f"{prefix}{stem}_Value", BACK, x + (i % 3) * 90, y + (i // 3) * 20, 86, 18, size=-11,
                      colour=ACCENT if i < 3 else TEXT)
    return rows


def button(name, x, y, w, tip):
    return [obj(name, BACK, "Button", x=x, y=y, w=w, h=28, states=button_states(), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


def plan(slot, y):
    box = checkbox(f"Upgrade_Purchase_Buisiness_CheckBox_Slot_{slot}", BACK, 304, y + 1,
                   tip="Pays for the refit this way.")
    box["TAG"] = "Button"
    return [box,
            *label(f"Upgrade_Purchase_Title_Buisiness_Slot_{slot}", BACK, 328, y, 120, 20, colour=TEXT),
            *label(f"Upgrade_Purchase_Title_Cost_Slot_{slot}", BACK, 452, y, W - 468, 20, colour=TEXT_SECONDARY)]


OBJECTS = [
    obj(BACK, tag="Frame", x=(1024 - W) // 2, y=(768 - H) // 2, w=W, h=H, states={"Mouse away": dialog_panel_look(W, H)},
        scripts={"Object.Left": f"System.ScreenWidth/2-{W // 2}", "Object.Top": f"System.ScreenHeight/2-{H // 2}"}),
    *label("Upgrade_Diologue_Title", BACK, 16, 10, W - 32, 28, size=-18, face=TITLE_FACE),
    # The source.
    obj("Upgrade_Details_Type_Picture", BACK, "PictureFrame", x=16, y=48, w=48, h=48),
    *label("Upgrade_Details_Name_Title", BACK, 72, 48, COLUMN - 56, 22, size=-13, colour=ACCENT),
    *label("Upgrade_Details_Type_Title", BACK, 72, 72, COLUMN - 56, 20, colour=TEXT_SECONDARY),
    obj("Upgrade_3D_Frame", BACK, "Frame", x=16, y=104, w=COLUMN, h=150,
        states={"Mouse away": panel_look(COLUMN, 150, inner=True)}),
    obj("Upgrade_3D_Window", BACK, "ModelViewWindow", x=20, y=108, w=COLUMN - 8, h=142),
    *values("Upgrade_", 16, 262),
    *listing("Upgrade_Details_Listbox", "ListBox", 16, 306, COLUMN, 150),
    # The candidates.
    *label("Upgrade_List_Title", BACK, 304, 48, COLUMN + 20, 22, size=-13, colour=ACCENT),
    obj("Upgrade_To_Ships_Listbox", BACK, "CustomListBox", x=304, y=72, w=COLUMN + 20, h=320,
        states={"Mouse away": panel_look(COLUMN + 20, 320, inner=True)}),
    checkbox("Upgrade_All_Checkbox", BACK, 304, 402, tip="Refits every ship of this class."),
    *label("Upgrade_Upgrade_Title", BACK, 328, 400, 120, 22, colour=TEXT),
    *label("Upgrade_All_Title", BACK, 452, 400, 140, 22, colour=TEXT_SECONDARY),
    # The target.
    *listing("Upgrade_To_Details_Listbox", "ListBox", W - 16 - COLUMN, 72, COLUMN, 190),
    *values("Upgrade_To_", W - 16 - COLUMN, 270),
    *label("Upgrade_Time_Title", BACK, W - 16 - COLUMN, 320, 120, 20, colour=TEXT_SECONDARY),
    *label("Upgrade_Time_Value", BACK, W - 16 - COLUMN + 124, 320, COLUMN - 124, 20, colour=TEXT, align=2),
    *label("Upgrade_Treasury_Title", BACK, W - 16 - COLUMN, 348, 180, 20, colour=TEXT_SECONDARY),
    *label("Upgrade_Treasury_Value", BACK, W - 16 - COLUMN + 180, 348, COLUMN - 180, 20, colour=TEXT, align=2),
    *label("Upgrade_Expenses_Title", BACK, W - 16 - COLUMN, 372, 180, 20, colour=TEXT_SECONDARY),
    *label("Upgrade_Expenses_Value", BACK, W - 16 - COLUMN + 180, 372, COLUMN - 180, 20, colour=TEXT, align=2),
    # The plans.
    *plan(1, 440), *plan(2, 466), *plan(3, 492), *plan(4, 518),
    *button("Upgrade_Last_Ship_Button", 16, H - 44, 120, "The previous ship."),
    *button("Upgrade_Next_Ship_Button", 144, H - 44, 120, "The next ship."),
    *button("Upgrade_Cancel_Button", W - 16 - 2 * 140 - 8, H - 44, 140, "Closes this screen without a refit."),
    *button("Upgrade_Accept_Button", W - 16 - 140, H - 44, 140, "Starts the refit and pays the chosen plan."),
]
REQUIRED = [o["OBJID"] for o in OBJECTS
            if o["TAG"] != "Font" and o["OBJID"] not in ("Upgrade_3D_Frame", "Upgrade_List_Title")]
