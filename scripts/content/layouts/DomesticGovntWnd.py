"""The government screen (CDomesticGovernmentWnd): the four forms of government with their
buttons, the chosen one's picture, description and bonuses, the senate drawing with the race's
and the ruling party's logos and the party rundown, and Details, Accept and Cancel."""
from layoutwriter import font, obj

from .common import (ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, dialog_panel_look, label,
                     panel_look)

PACKAGE = "DomesticGovntWnd"
SCREEN = "CDomesticGovernmentWnd"
CUSTOM = ["Senate"]
X, Y, W, H = 62, 64, 900, 640
BACK = "DGovernment_BG"
MID, RIGHT = 272, 592


def button(name, x, y, w=150, tip=None):
    return [obj(name, BACK, "Button", x=x, y=y, w=w, h=30, states=button_states(30), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


def slot(n):
    y = 50 + (n - 1) * 92
    return [obj(f"DGovernment_GovSlot_Frame{n}", BACK, "Frame", x=12, y=y - 6, w=246, h=84,
                states={"Mouse away": panel_look(246, 84, inner=True)}),
            obj(f"DGovernment_GovSlot_Icon{n}", BACK, "PictureFrame", x=20, y=y, w=72, h=72),
            *button(f"DGovernment_GovSlot_Btn{n}", 100, y + 21, w=150, tip="Shows this form of government.")]


OBJECTS = [
    obj(BACK, tag="Frame", x=X, y=Y, w=W, h=H, states={"Mouse away": dialog_panel_look(W, H)}),
    obj("DGovernment_Available_Govs_Title", BACK, "StaticString", x=16, y=10, w=500, h=28),
    font("DGovernment_Available_Govs_Title_Font", "DGovernment_Available_Govs_Title", face=TITLE_FACE, size=-18,
         color=TEXT, align=0),
    *[row for n in range(1, 5) for row in slot(n)],
    # The chosen government.
    obj("DGovernment_Selected_Frame", BACK, "Frame", x=MID, y=44, w=308, h=H - 100,
        states={"Mouse away": panel_look(308, H - 100, inner=True)}),
    obj("DGovernment_Senate_Government_Logo", BACK, "PictureFrame", x=MID + 8, y=52, w=96, h=96),
    *label("DGovernment_Selected_Gov_Title", BACK, MID + 112, 86, 188, h=26, size=-16, colour=ACCENT),
    obj("DGovernment_Selected_Gov_Paragraph", BACK, "FormattedText", x=MID + 10, y=156, w=290, h=170),
    font("DGovernment_Selected_Gov_Paragraph_Font", "DGovernment_Selected_Gov_Paragraph", face=BODY_FACE, size=-11,
         color=TEXT, align=0),
    obj("DGovernment_Bonus_Text", BACK, "FormattedText", x=MID + 10, y=334, w=290, h=196),
    font("DGovernment_Bonus_Text_Font", "DGovernment_Bonus_Text", face=BODY_FACE, size=-11, color=TEXT_SECONDARY,
         align=0),
    # The senate.
    *label("DGovernment_Senate_Title", BACK, RIGHT, 14, 290, h=22, size=-14, colour=ACCENT),
    obj("DGovernment_Senate", BACK, "Senate", x=RIGHT, y=44, w=294, h=160),
    obj("DGovernment_Senate_Race_Logo", BACK, "PictureFrame", x=RIGHT + 4, y=212, w=48, h=48),
    obj("DGovernment_Senate_LeadingParty_Logo", BACK, "PictureFrame", x=RIGHT + 240, y=212, w=48, h=48),
    obj("DGovernment_Senate_PieChart", BACK, "PictureFrame", x=RIGHT + 120, y=212, w=48, h=48),
    obj("DGovernment_Senate_Rundown_Frame", BACK, "Frame", x=RIGHT, y=268, w=294, h=H - 324,
        states={"Mouse away": panel_look(294, H - 324, inner=True)}),
    obj("DGovernment_Senate_Rundown_List", BACK, "CustomListBox", x=RIGHT + 8, y=274, w=280, h=H - 336),
    *button("DGovernment_ShowBonuses_Btn", 16, H - 44, tip="Lists what the senate's parties give and take."),
    *button("DGovernment_Accept_Btn", W - 16 - 150 - 8 - 150, H - 44, tip="Requests this form of government."),
    *button("DGovernment_Cancel_Btn", W - 16 - 150, H - 44, tip="Closes the screen."),
]
REQUIRED = [BACK, "DGovernment_Available_Govs_Title", "DGovernment_Senate_Title", "DGovernment_Accept_Btn",
            "DGovernment_Cancel_Btn", "DGovernment_ShowBonuses_Btn", "DGovernment_Selected_Gov_Title",
            "DGovernment_Selected_Gov_Paragraph", "DGovernment_Senate_Rundown_List", "DGovernment_Senate_PieChart",
            "DGovernment_Senate_LeadingParty_Logo", "DGovernment_Senate_Government_Logo",
            "DGovernment_Senate_Race_Logo", "DGovernment_Bonus_Text", "DGovernment_Senate",
            *[f"DGovernment_GovSlot_Icon{n}" for n in range(1, 5)], *[f"DGovernment_GovSlot_Btn{n}" for n in range(1, 5)]]
