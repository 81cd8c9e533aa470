"""The race designer's technologies page: the tech tree, the technologies that can be bought and
those bought, the points left and the shown technology's details and movie (CSetupTechnologiesWnd)."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, combo, label, panel_look

PACKAGE = "CustomTechWnd"
SCREEN = "CSetupTechnologiesWnd"
CUSTOM = ["Bink"]
REQUIRED = ["CustomTech_Tab_Back", "CustomTech_Tab_Title", "CustomTech_Avalible_Techs_Title",
            "CustomTech_Selected_Techs_Title", "CustomTech_Points_Title", "CustomTech_Points_Title2",
            "CustomTech_Points_Value", "CustomTech_Avalible_List_Back", "CustomTech_Selected_List_Back",
            "CustomTech_Name_Title", "CustomTech_Discription_FText", "CustomTech_Add_Button",
            "CustomTech_Remove_Button", "CustomTech_Details_Button", "CustomTech_Current_Bink",
            "CustomTech_Tree_Combo_Back"]
W, H = 728, 588
BACK = "CustomTech_Tab_Back"


def listing(name, x, y, w, h):
    return [obj(name, BACK, "CustomListBox", x=x, y=y, w=w, h=h, states={"Mouse away": panel_look(w, h, inner=True)})]


def button(name, x, y, tip):
    return [obj(name, BACK, "Button", x=x, y=y, w=120, h=28, states=button_states(), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H)}),
    *label("CustomTech_Tab_Title", BACK, 16, 10, 300, 28, size=-18, face=TITLE_FACE),
    *label("CustomTech_Points_Title", BACK, 440, 14, 160, 20, colour=TEXT_SECONDARY),
    *label("CustomTech_Points_Value", BACK, 600, 12, 60, 24, size=-16, face=TITLE_FACE, colour=ACCENT),
    *label("CustomTech_Points_Title2", BACK, 16, 48, 120, 24, colour=TEXT_SECONDARY),
    *label("CustomTech_Avalible_Techs_Title", BACK, 16, 80, 220, 20, colour=ACCENT),
    *listing("CustomTech_Avalible_List_Back", 16, 102, 220, 420),
    *label("CustomTech_Selected_Techs_Title", BACK, 252, 80, 220, 20, colour=ACCENT),
    *listing("CustomTech_Selected_List_Back", 252, 102, 220, 420),
    *button("CustomTech_Add_Button", 16, 536, "Buys the chosen technology."),
    *button("CustomTech_Remove_Button", 252, 536, "Gives back the chosen technology and those that need it."),
    *button("CustomTech_Details_Button", W - 136, 536, "More about the technology."),
    obj("CustomTech_Current_Bink", BACK, "Bink", x=488, y=80, w=224, h=168),
    *label("CustomTech_Name_Title", BACK, 488, 256, 224, 22, size=-13, face=TITLE_FACE),
    obj("CustomTech_Discription_FText", BACK, "FormattedText", x=488, y=282, w=224, h=240),
    font("CustomTech_Discription_Font", "CustomTech_Discription_FText", face=BODY_FACE, size=-11,
         color=TEXT_SECONDARY, align=0),
    *combo("CustomTech_Tree_Combo_Back", BACK, 140, 48, 332, tip="The tech tree the race researches from."),
]
