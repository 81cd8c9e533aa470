"""The race designer's overview page: the race's abilities, known technologies, special ability,
political party and description, the edit button of a custom race's description, and the place of
the colony ship's model view (CCustomRaceOverviewWnd)."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, label, panel_look

PACKAGE = "CustomOverViewWnd"
SCREEN = "CCustomRaceOverviewWnd"
CUSTOM = ["ModelViewWindow"]
REQUIRED = ["CustomOverView_Tab_Back", "CustomOverView_Tab_Title", "CustomOverView_Abilities_Title",
            "CustomOverView_Tech_Title", "CustomOverView_Special_Title", "CustomOverView_Description_Title",
            "CustomOverView_Abilities_FText", "CustomOverView_Tech_FText", "CustomOverView_Model_Window",
            "CustomOverView_Political_Logo_PictureFrame", "CustomOverView_Political_FText",
            "CustomApperance_ShipColor_Title", "CustomOverView_Special_Disctiption_Value",
            "CustomOverView_Description_FText", "CustomOverView_Description_Button"]
W, H = 728, 588
BACK = "CustomOverView_Tab_Back"


def listing(name, x, y, w, h):
    return [obj(name, BACK, "ListBox", x=x, y=y, w=w, h=h, states={"Mouse away": panel_look(w, h, inner=True)}),
            font(f"{name}_Font", name, face=BODY_FACE, size=-11, color=TEXT, align=0)]


OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H)}),
    *label("CustomOverView_Tab_Title", BACK, 16, 10, W - 32, 28, size=-18, face=TITLE_FACE),
    *label("CustomOverView_Abilities_Title", BACK, 16, 48, 340, 20, colour=ACCENT),
    *listing("CustomOverView_Abilities_FText", 16, 70, 340, 220),
    *label("CustomOverView_Tech_Title", BACK, 372, 48, 340, 20, colour=ACCENT),
    *listing("CustomOverView_Tech_FText", 372, 70, 340, 220),
    obj("CustomOverView_Model_Window", BACK, "ModelViewWindow", x=16, y=306, w=220, h=160),
    *label("CustomOverView_Special_Title", BACK, 252, 306, 220, 20, colour=ACCENT),
    *label("CustomOverView_Special_Disctiption_Value", BACK, 252, 328, 220, 20),
    *label("CustomApperance_ShipColor_Title", BACK, 488, 306, 224, 20, colour=ACCENT),
    obj("CustomOverView_Political_Logo_PictureFrame", BACK, "PictureFrame", x=488, y=330, w=48, h=48),
    obj("CustomOverView_Political_FText", BACK, "FormattedText", x=544, y=330, w=168, h=136),
    font("CustomOverView_Political_Font", "CustomOverView_Political_FText", face=BODY_FACE, size=-11,
         color=TEXT_SECONDARY, align=0),
    *label("CustomOverView_Description_Title", BACK, 16, 478, 400, 20, colour=ACCENT),
    obj("CustomOverView_Description_FText", BACK, "FormattedText", x=16, y=500, w=W - 180, h=76),
    font("CustomOverView_Description_Font", "CustomOverView_Description_FText", face=BODY_FACE, size=-11,
         color=TEXT, align=0),
    obj("CustomOverView_Description_Button", BACK, "Button", x=W - 156, y=H - 44, w=140, h=28,
        states=button_states(), tooltip="Edits the description of a race of your own."),
    font("CustomOverView_Description_Button_Font", "CustomOverView_Description_Button", face=BODY_FACE, size=-12,
         color=TEXT, hover=ACCENT, bold=True),
]
