"""The starbase details screen (CStarbaseDetailsWnd): one starbase with its model, name, kind and
logo, seven statistics rows, attack and defence per class, the ability summary, the fitted modules,
the build priority list with its automatic-build box, and Last, Next, Disband, Report and Done. The
screen takes its background's size and place; the background is centred."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import (ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, checkbox, dialog_panel_look,
                     label, panel_look)

PACKAGE = "StarbaseDetailsWnd"
SCREEN = "CStarbaseDetailsWnd"
CUSTOM = ["ModelViewWindow"]
W, H = 940, 660
BACK = "Starbase_Details_Screen_Back"
FIGURES = [("Starbase_Details_Beam_Value", "bolt", 0x48C6FF, 0),
           ("Starbase_Details_Missile_Value", "arrow", 0xFF9F48, 0),
           ("Starbase_Details_Mass_Value", "circle", 0xC8D060, 0),
           ("Starbase_Details_Shield_Value", "shield", 0x48C6FF, 1),
           ("Starbase_Details_Point_Value", "cross", 0xFF9F48, 1),
           ("Starbase_Details_Armor_Value", "square", 0xC8D060, 1)]


def button(name, x, y, w, tip):
    return [obj(name, BACK, "Button", x=x, y=y, w=w, h=28, states=button_states(), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-11, color=TEXT, hover=ACCENT, bold=True)]


def panel(name, x, y, w, h):
    return obj(name, BACK, "Frame", x=x, y=y, w=w, h=h, states={"Mouse away": panel_look(w, h, inner=True)})


def figure(name, symbol, colour, row, column):
    x, y = 110 + column * 100, 404 + row * 30
    return [obj(name.replace("_Value", "_Icon"), BACK, "Frame", x=x, y=y, w=24, h=24,
                states={"Mouse away": look(Picture(f"StarbaseDetails_{symbol}_24.png", (24, 24), "icon",
                                                   colours=[colour], symbol=symbol))}),
            obj(name, BACK, "StaticString", x=x + 28, y=y + 2, w=60, h=20),
            font(f"{name}_Font", name, face=BODY_FACE, size=-13, color=TEXT, align=0, bold=True)]


OBJECTS = [
    obj(BACK, tag="Frame", x=(1024 - W) // 2, y=(768 - H) // 2, w=W, h=H, states={"Mouse away": dialog_panel_look(W, H)},
        scripts={"Object.Left": f"System.ScreenWidth/2-{W // 2}", "Object.Top": f"System.ScreenHeight/2-{H // 2}"}),
    obj("Starbase_Details_Diologue_Title", BACK, "StaticString", x=16, y=10, w=500, h=26),
    font("Starbase_Details_Diologue_Title_Font", "Starbase_Details_Diologue_Title", face=TITLE_FACE, size=-18,
         color=TEXT, align=0),
    *button("Starbase_Details_Last_Ship", W - 16 - 2 * 70 - 6, 10, 70, "The previous starbase."),
    *button("Starbase_Details_Next_Ship", W - 16 - 70, 10, 70, "The next starbase."),
    obj("Starbase_Details_Name_Title", BACK, "StaticString", x=16, y=44, w=410, h=24),
    font("Starbase_Details_Name_Title_Font", "Starbase_Details_Name_Title", face=TITLE_FACE, size=-15, color=ACCENT,
         align=0),
    *label("Starbase_Details_Type_Title", BACK, 16, 68, 410, h=20, size=-12, colour=TEXT_SECONDARY),
    panel("Starbase_Details_3D_Frame", 16, 94, 410, 300),
    obj("Starbase_Details_3D_Window", BACK, "ModelViewWindow", x=20, y=98, w=402, h=292),
    obj("Starbase_Details_Race_Logo", BACK, "PictureFrame", x=24, y=102, w=48, h=48),
    obj("Starbase_Details_Type_Picture", BACK, "PictureFrame", x=370, y=102, w=48, h=48),
    *label("Starbase_Details_Attack_Title", BACK, 16, 406, 90, h=20, colour=TEXT_SECONDARY),
    *label("Starbase_Details_Defense_Title", BACK, 16, 436, 90, h=20, colour=TEXT_SECONDARY),
    *[row for i, (n, s, c, r) in enumerate(FIGURES) for row in figure(n, s, c, r, i % 3)],
    panel("Starbase_Details_Bonus_Frame", 16, 470, 410, H - 526),
    obj("Starbase_Bonus_Text_Back", BACK, "FormattedText", x=24, y=476, w=394, h=H - 538),
    font("Starbase_Bonus_Text_Back_Font", "Starbase_Bonus_Text_Back", face=BODY_FACE, size=-11, color=TEXT, align=0),
    panel("Starbase_Details_List_Frame", 440, 44, 484, 170),
    obj("Starbase_Details_Listbox", BACK, "CustomListBox", x=448, y=50, w=468, h=158),
    *label("Starbase_Details_Description_Title", BACK, 440, 222, 484, h=20, size=-12, colour=ACCENT),
    panel("Starbase_Modules_Frame", 440, 246, 484, 170),
    obj("Starbase_Modules_List_Back", BACK, "CustomListBox", x=448, y=252, w=468, h=158),
    *label("Starbase_Details_Manager_Title", BACK, 440, 424, 484, h=20, size=-12, colour=ACCENT),
    *label("Starbase_Auto_List_Title", BACK, 440, 446, 240, h=18, colour=TEXT_SECONDARY),
    panel("Starbase_Auto_Frame", 440, 466, 240, H - 522),
    obj("Starbase_Auto_List_Back", BACK, "CustomListBox", x=446, y=472, w=228, h=H - 534),
    *button("Starbase_Auto_List_Up_Button", 688, 466, 60, "Raises the chosen priority."),
    *button("Starbase_Auto_List_Down_Button", 688, 500, 60, "Lowers the chosen priority."),
    checkbox("Starbase_Details_Auto_Checkbox", BACK, 756, 448, tip="Lets the starbase pick its next modules."),
    *label("Starbase_Details_Auto_Title", BACK, 780, 446, 144, h=20),
    *label("Starbase_Details_Type_Discription_Title", BACK, 756, 474, 168, h=80, size=-10, colour=TEXT_SECONDARY),
    obj("Starbase_Details_Type_Image", BACK, "PictureFrame", x=756, y=560, w=32, h=32),
    *button("Starbase_Details_Disband_Button", 16, H - 44, 134, "Decommissions the starbase."),
    *button("Starbase_Details_Report_Button", W - 16 - 2 * 134 - 8, H - 44, 134, "Opens the ship report."),
    *button("Starbase_Details_Done_Button", W - 16 - 134, H - 44, 134, "Closes this screen."),
]
REQUIRED = [o["OBJID"] for o in OBJECTS if o["TAG"] != "Font" and not o["OBJID"].endswith(("_Frame", "_Icon"))]
