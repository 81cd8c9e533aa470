"""The race designer's political party page: the parties, the chosen one's name, description, logo
and bonuses, and the race's abilities summed (CSetupPoliticalPartyWnd)."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, label, list_rows, panel_look

PACKAGE = "CustomPoliticalWnd"
SCREEN = "CSetupPoliticalPartyWnd"
CUSTOM = []
REQUIRED = ["CustomPolitical_Tab_Back", "CustomPolitical_Tab_Title", "CustomPolitical_Avalible_Listbox",
            "CustomPolitical_Name_Title", "CustomPolitical_Discription_FText", "CustomPolitical_Logo_PictureFrame",
            "CustomPolitical_Bonus_Values", "CustomPolitical_Abilities_Title", "CustomPolitical_Abilities_FText"]
W, H = 728, 588
BACK = "CustomPolitical_Tab_Back"


def text(name, x, y, w, h, colour=TEXT):
    return [obj(name, BACK, "FormattedText", x=x, y=y, w=w, h=h),
            font(f"{name}_Font", name, face=BODY_FACE, size=-11, color=colour, align=0)]


OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H)}),
    *label("CustomPolitical_Tab_Title", BACK, 16, 10, W - 32, 28, size=-18, face=TITLE_FACE),
    obj("CustomPolitical_Avalible_Listbox", BACK, "ListBox", x=16, y=48, w=240, h=524,
        states={"Mouse away": panel_look(240, 524, inner=True)}),
    font("CustomPolitical_Avalible_Font", "CustomPolitical_Avalible_Listbox", face=BODY_FACE, size=-12, color=TEXT,
         align=0),
    list_rows("CustomPolitical_Avalible_Listbox", 240, 14),
    obj("CustomPolitical_Logo_PictureFrame", BACK, "PictureFrame", x=272, y=48, w=64, h=64),
    *label("CustomPolitical_Name_Title", BACK, 348, 60, 364, 26, size=-16, face=TITLE_FACE),
    *text("CustomPolitical_Discription_FText", 272, 124, 440, 150, TEXT_SECONDARY),
    *text("CustomPolitical_Bonus_Values", 272, 282, 440, 110, ACCENT),
    *label("CustomPolitical_Abilities_Title", BACK, 272, 400, 440, 20, colour=ACCENT),
    *text("CustomPolitical_Abilities_FText", 272, 424, 440, 148),
]
