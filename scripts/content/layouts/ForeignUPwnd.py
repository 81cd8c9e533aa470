"""The council page of the foreign affairs screen (CForeignDavudiVizuzidWnd): thirteen race buttons,
the chosen empire's panel, the membership text with the Leave button, the laws in force, the weeks
until the assembly, and the votes as a list and a pie chart."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, label, panel_look

PACKAGE = "ForeignUPwnd"
SCREEN = "CForeignDavudiVizuzidWnd"
CUSTOM = []
W, H = 992, 610
BACK = "Foreign_Report_Page_Back"
RACE = 56
LEFT_W = 300
MX = LEFT_W + 24
MW = 340
RX = MX + MW + 16
RW = W - RX - 8


def race_button(n):
    x = 12 + (n - 1) * (RACE + 8)
    name = f"Foreign_UP_Race_Button_{n}"
    return [obj(name, BACK, "Button", x=x, y=44, w=RACE + 4, h=RACE + 4, states=button_states(RACE + 4),
                tooltip="Shows this empire."),
            obj(f"Foreign_UP_Race_Image_{n}", name, "PictureFrame", x=2, y=2, w=RACE, h=RACE)]


def button(name, x, y, w, tip):
    return [obj(name, BACK, "Button", x=x, y=y, w=w, h=28, states=button_states(), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    *label("Foreign_UP_Page_Title", BACK, 12, 10, 600, 28, size=-18, face=TITLE_FACE),
    *[row for n in range(1, 14) for row in race_button(n)],
    obj("Foreign_UP_Detail_Frame", BACK, "Frame", x=8, y=116, w=LEFT_W, h=H - 124,
        states={"Mouse away": panel_look(LEFT_W, H - 124)}),
    *button("Foreign_UP_Race_Prev", 20, 128, 40, "The previous empire you know."),
    *button("Foreign_UP_Race_Next", LEFT_W - 44, 128, 40, "The next empire you know."),
    *label("Foreign_UP_Name_Title", BACK, 64, 130, LEFT_W - 112, 24, size=-15, face=TITLE_FACE, colour=ACCENT, align=1),
    obj("Foreign_UP_Picture", BACK, "PictureFrame", x=20, y=166, w=180, h=180),
    obj("Foreign_UP_Logo", BACK, "PictureFrame", x=212, y=166, w=RACE, h=RACE),
    *label("Foreign_UP_Leader_Title", BACK, 20, 354, LEFT_W - 24, 22),
    *button("Foreign_UP_Speek_Button", 20, H - 8 - 44, 140, "Opens talks with this empire."),
    obj("Foreign_UP_Middle_Frame", BACK, "Frame", x=MX, y=116, w=MW, h=H - 124,
        states={"Mouse away": panel_look(MW, H - 124)}),
    obj("Foreign_UP_Description_Title", BACK, "StaticString", x=MX + 12, y=126, w=MW - 24, h=72),
    font("Foreign_UP_Description_Title_Font", "Foreign_UP_Description_Title", face=BODY_FACE, size=-11,
         color=TEXT_SECONDARY, align=0),
    *label("Foreign_UP_Weeks_Title", BACK, MX + 12, 204, 200, 20, colour=ACCENT),
    *label("Foreign_UP_Weeks_Value", BACK, MX + 216, 204, MW - 228, 20, align=2),
    obj("Foreign_UP_Laws_Text", BACK, "FormattedText", x=MX + 12, y=236, w=MW - 24, h=290),
    font("Foreign_UP_Laws_Text_Font", "Foreign_UP_Laws_Text", face=BODY_FACE, size=-11, color=TEXT, align=0),
    *label("Foreign_UP_Leave_Title", BACK, MX + 12, H - 8 - 72, MW - 24, 20, colour=TEXT_SECONDARY),
    *button("Foreign_UP_Leave_Button", MX + 12, H - 8 - 44, 180, "Takes your empire out of the council."),
    obj("Foreign_UP_Right_Frame", BACK, "Frame", x=RX, y=116, w=RW, h=H - 124,
        states={"Mouse away": panel_look(RW, H - 124)}),
    *label("Foreign_UP_Votes_Title", BACK, RX + 12, 126, RW - 24, 20, colour=ACCENT),
    *label("Foreign_UP_Your_Votes_Title", BACK, RX + 12, 150, RW - 100, 20, size=-12),
    *label("Foreign_UP_Your_Votes_Value", BACK, RX + RW - 88, 150, 76, 20, size=-12, align=2),
    obj("Foreign_UP_Votes_Chart", BACK, "PieGraph", x=RX + (RW - 160) // 2, y=180, w=160, h=160),
    obj("Foreign_UP_Votes_List", BACK, "CustomListBox", x=RX + 8, y=352, w=RW - 16, h=H - 368),
]
REQUIRED = [BACK, "Foreign_UP_Page_Title", *[f"Foreign_UP_Race_Button_{n}" for n in range(1, 14)],
            "Foreign_UP_Logo", "Foreign_UP_Picture", "Foreign_UP_Leader_Title", "Foreign_UP_Name_Title",
            "Foreign_UP_Race_Prev", "Foreign_UP_Race_Next", "Foreign_UP_Speek_Button", "Foreign_UP_Description_Title",
            "Foreign_UP_Leave_Title", "Foreign_UP_Leave_Button", "Foreign_UP_Laws_Text", "Foreign_UP_Votes_Title",
            "Foreign_UP_Your_Votes_Title", "Foreign_UP_Your_Votes_Value", "Foreign_UP_Votes_Chart",
            "Foreign_UP_Votes_List", "Foreign_UP_Weeks_Title", "Foreign_UP_Weeks_Value"]
