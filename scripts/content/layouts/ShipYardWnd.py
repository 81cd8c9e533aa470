"""The shipyard panel of the main screen (CShipYardWnd): the player's designs or templates with the
number of living ships of each, filters and kind tabs, the shown design turning in a model view
with its camera panel, its statistics, attack and defense values and special abilities, and the
buttons Done, New, Modify, Obsolete, Delete and Focus. The panel fills the screen."""
from layoutwriter import font, obj

from .common import (ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, dialog_panel_look, label,
                     panel_look)

PACKAGE = "ShipYardWnd"
SCREEN = "CShipYardWnd"
CUSTOM = ["ModelViewWindow", "CameraControl"]
W, H = 1024, 768
BACK = "ShipYard_Screen_Back"
LIST_W = 330


def button(name, x, y, w, tip):
    return [obj(name, BACK, "Button", x=x, y=y, w=w, h=28, states=button_states(), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


def value_row(title, stems, x, y):
    rows = [*label(title, BACK, x, y, 150, 20, size=-12, colour=ACCENT)]
    for i, stem in enumerate(stems):
        rows += [*label(f"ShipYard_{stem}_Title", BACK, x, y + 24 + i * 22, 110, 20, colour=TEXT_SECONDARY),
                 *label(f"ShipYard_{stem}_Value", BACK, x + 110, y + 24 + i * 22, 50, 20, colour=TEXT, align=2)]
    return rows


OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": dialog_panel_look(W, H)},
        scripts={"Object.Width": "System.ScreenWidth", "Object.Height": "System.ScreenHeight"}),
    *label("ShipYard_Header_Back_Title", BACK, 16, 10, 600, 30, size=-20, face=TITLE_FACE),
    *label("ShipYard_Screen_Discription_Title", BACK, 16, 42, 700, 20, colour=TEXT_SECONDARY),
    # The design list.
    obj("ShipYard_Tab_Ships", BACK, "Button", x=16, y=72, w=160, h=28, states=button_states(),
        tooltip="Your ship designs."),
    *label("ShipYard_Tab_Ships_Title", "ShipYard_Tab_Ships", 0, 4, 160, 20, colour=TEXT, align=1),
    obj("ShipYard_Tab_Templates", BACK, "Button", x=186, y=72, w=160, h=28, states=button_states(),
        tooltip="The templates new designs start from."),
    *label("ShipYard_Tab_Templates_Title", "ShipYard_Tab_Templates", 0, 4, 160, 20, colour=TEXT, align=1),
    *label("ShipYard_Ships_Title", BACK, 16, 108, LIST_W, 22, size=-13, colour=ACCENT),
    *button("SDesign_Button_Filter_1", 16, 134, 104, "Shows every design."),
    *button("SDesign_Button_Filter_2", 128, 134, 104, "Shows the designs you started with."),
    *button("SDesign_Button_Filter_3", 240, 134, 104, "Shows your own designs."),
    obj("ShipYard_Parts_ListBox_Field", BACK, "CustomListBox", x=16, y=170, w=LIST_W, h=H - 230,
        states={"Mouse away": panel_look(LIST_W, H - 230, inner=True)}),
    # The shown design.
    *label("ShipYard_Selected_Title", BACK, 362, 72, 420, 22, size=-13, colour=ACCENT),
    obj("ShipYard_Model_Frame", BACK, "Frame", x=362, y=100, w=420, h=330,
        states={"Mouse away": panel_look(420, 330, inner=True)}),
    obj("ShipYard_Window", BACK, "ModelViewWindow", x=366, y=104, w=412, h=322),
    obj("Camera_Control_Back", BACK, "CameraControl", x=362, y=438, w=208, h=74),
    obj("ShipYard_Stats_List_Back", BACK, "ListBox", x=578, y=438, w=204, h=150,
        states={"Mouse away": panel_look(204, 150, inner=True)}),
    font("ShipYard_Stats_List_Back_Font", "ShipYard_Stats_List_Back", face=BODY_FACE, size=-11, color=TEXT, align=0),
    *value_row("ShipYard_Attack_Title", ["Beam", "Missile", "Mass"], 798, 100),
    *value_row("ShipYard_Defense_Title", ["Shield", "Armor", "Point"], 798, 210),
    *label("ShipYard_Special_Title", BACK, 798, 320, 210, 20, size=-12, colour=ACCENT),
    obj("ShipYard_Special_Text_Top", BACK, "FormattedText", x=798, y=344, w=210, h=240),
    font("ShipYard_Special_Text_Top_Font", "ShipYard_Special_Text_Top", face=BODY_FACE, size=-11, color=TEXT,
         align=0),
    # The buttons.
    *button("ShipYard_New_Button", 362, H - 48, 120, "Starts a new design."),
    *button("ShipYard_Upgrade_Button", 490, H - 48, 120, "Opens the shown design in the design screen."),
    *button("ShipYard_Obsolete_Button", 618, H - 48, 120, "No longer builds the shown design."),
    *button("ShipYard_Delete_Button", 746, H - 48, 120, "Deletes the shown design."),
    *button("ShipYard_Focus_Button", 16, H - 48, 140, "What the automatic designer stresses."),
    *button("ShipYard_Button_Close", W - 16 - 130, H - 48, 130, "Closes the shipyard."),
]
REQUIRED = [o["OBJID"] for o in OBJECTS if o["TAG"] != "Font" and o["OBJID"] != "ShipYard_Model_Frame"]
