"""The starport (CStarportWnd): the designs a colony can build with their build times, the chosen
design turning in a model view with its camera panel, its statistics, attack, defence and special
abilities and its build time, the planet's figures and picture, the orbit list of ten slots with Launch,
and the buttons Purchase, Cancel, Done, Shipyard, Return, Rally and the planet steps. The screen
fills the screen."""
from layoutwriter import font, obj

from .common import (ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, dialog_panel_look, label,
                     panel_look)

PACKAGE = "StarportWnd"
SCREEN = "CStarportWnd"
CUSTOM = ["ModelViewWindow", "CameraControl"]
W, H = 1024, 768
BACK = "StarPort_Screen_Back"
LIST_W = 330
SLOT_W = 46


def button(name, x, y, w, tip, h=28):
    return [obj(name, BACK, "Button", x=x, y=y, w=w, h=h, states=button_states(h), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


def value_row(title, stems, x, y):
    rows = [*label(title, BACK, x, y, 150, 20, size=-12, colour=ACCENT)]
    for i, stem in enumerate(stems):
        rows += [*label(f"StarPort_{stem}_Title", BACK, x, y + 24 + i * 22, 110, 20, colour=TEXT_SECONDARY),
                 *label(f"StarPort_{stem}_Value", BACK, x + 110, y + 24 + i * 22, 50, 20, colour=TEXT, align=2)]
    return rows


PLANET_FIGURES = [("StarPort_Planet_Pop_Title", "StarPort_Planet_Pop_Value"),
                  ("StarPort_App_Title", "StarPort_Planet_App_Value"),
                  ("StarPort_Planet_Influ_Title", "StarPort_Planet_Influ_Value"),
                  ("StarPort_Planet_Rev_Title", "StarPort_Planet_Rev_Value"),
                  ("StarPort_Planet_Spend_Title", "StarPort_Planet_Spend_Value")]

OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": dialog_panel_look(W, H)},
        scripts={"Object.Width": "System.ScreenWidth", "Object.Height": "System.ScreenHeight"}),
    *label("StarPort_Header_Back_Title", BACK, 16, 10, 600, 30, size=-20, face=TITLE_FACE),
    *label("StarPort_Screen_Discription_Title", BACK, 16, 42, 700, 20, colour=TEXT_SECONDARY),
    # The design list.
    *label("StarPort_Ships_Title", BACK, 16, 72, LIST_W, 22, size=-13, colour=ACCENT),
    *button("SDesign_Button_Filter_1", 16, 98, 104, "Shows every design."),
    *button("SDesign_Button_Filter_2", 128, 98, 104, "Shows the designs you started with."),
    *button("SDesign_Button_Filter_3", 240, 98, 104, "Shows your own designs."),
    obj("StarPort_Parts_ListBox_Field", BACK, "CustomListBox", x=16, y=134, w=LIST_W, h=H - 194,
        states={"Mouse away": panel_look(LIST_W, H - 194, inner=True)}),
    # The chosen design.
    *label("StarPort_Selected_Title", BACK, 362, 72, 420, 22, size=-13, colour=ACCENT),
    obj("StarPort_Model_Frame", BACK, "Frame", x=362, y=98, w=420, h=300,
        states={"Mouse away": panel_look(420, 300, inner=True)}),
    obj("StarPort_Window", BACK, "ModelViewWindow", x=366, y=102, w=412, h=292),
    obj("Camera_Control_Back", BACK, "CameraControl", x=362, y=404, w=208, h=74),
    obj("StarPort_Stats_List_Back", BACK, "CustomListBox", x=578, y=404, w=204, h=132,
        states={"Mouse away": panel_look(204, 132, inner=True)}),
    obj("StarPort_Build_Title_Back", BACK, "StaticString", x=362, y=484, w=208, h=22),
    font("StarPort_Build_Title_Back_Font", "StarPort_Build_Title_Back", face=BODY_FACE, size=-12, color=TEXT,
         align=0),
    *label("StarPort_Orbit_Title2", BACK, 362, 508, 208, 20, colour=TEXT),
    *value_row("StarPort_Attack_Title", ["Beam", "Missile", "Mass"], 798, 98),
    *value_row("StarPort_Defense_Title", ["Shield", "Armor", "Point"], 798, 198),
    *label("StarPort_Special_Title", BACK, 798, 298, 210, 20, size=-12, colour=ACCENT),
    obj("StarPort_Special_Text_Top", BACK, "FormattedText", x=798, y=322, w=210, h=214),
    font("StarPort_Special_Text_Top_Font", "StarPort_Special_Text_Top", face=BODY_FACE, size=-11, color=TEXT,
         align=0),
    # The planet.
    obj("StarPort_Planet_Frame", BACK, "Frame", x=362, y=544, w=646, h=168,
        states={"Mouse away": panel_look(646, 168, inner=True)}),
    *label("StarPort_Orbit_Title", BACK, 370, 550, 400, 20, size=-13, colour=ACCENT),
    obj("StarPort_Planet_Model", BACK, "PictureFrame", x=370, y=574, w=96, h=96),
    obj("StarPort_Planet_Logo_Image", BACK, "PictureFrame", x=370, y=574, w=24, h=24),
    *label("StarPort_Planet_Calss_Title", BACK, 440, 650, 26, 20, colour=TEXT, align=2),
    *[row for i, (title, value) in enumerate(PLANET_FIGURES) for row in (
        label(title, BACK, 476, 574 + i * 20, 96, 18, colour=TEXT_SECONDARY) +
        label(value, BACK, 574, 574 + i * 20, 110, 18, colour=TEXT))],
    *label("StarPort_Planet_Orbit_Title", BACK, 694, 574, 300, 20, colour=TEXT_SECONDARY),
    # The orbit: two rows of five slots, each the thumbnail of the ship in it.
    obj("StarPort_Planet_Listbox_Back", BACK, "CustomListBox", x=694, y=598, w=5 * SLOT_W + 4, h=2 * 30 + 4),
    *button("StarPort_Launch_Button", 940, 598, 60, "Takes the chosen ship out of orbit."),
    *button("StarPort_Planet_Prev", 694, 672, 60, "The previous planet with a starport."),
    *button("StarPort_Planet_Next", 760, 672, 60, "The next planet with a starport."),
    *button("StarPort_Button_Rally", 826, 672, 110, "Where the ships built here gather."),
    # The buttons.
    *button("StarPort_Button_Close2", 362, H - 44, 120, "Buys the chosen design's build."),
    *button("StarPort_Build_Back", 490, H - 44, 120, "Opens the shipyard."),
    *button("StarPort_Button_Back", 618, H - 44, 120, "Goes to the colony screen."),
    *button("StarPort_Button_Close3", W - 16 - 2 * 130 - 8, H - 44, 130, "Goes back to the design being built."),
    *button("StarPort_Button_Close", W - 16 - 130, H - 44, 130, "Builds the chosen design and closes."),
]
REQUIRED = [o["OBJID"] for o in OBJECTS
            if o["TAG"] != "Font" and o["OBJID"] not in ("StarPort_Model_Frame", "StarPort_Planet_Frame")]
