"""The minor race page of the foreign affairs screen (CMinorRaceWnd): a row of fifteen race buttons,
the chosen race's names, portrait, logo, embargo and trade on the left, its figures and abilities in
a list in the middle, and the intelligence report on it with a view of its home planet on the right."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, checkbox, label, panel_look

PACKAGE = "MinorRaceWnd"
SCREEN = "CMinorRaceWnd"
CUSTOM = ["SceneViewWindow"]
W, H = 992, 610
BACK = "Foreign_Minor_Page_Back"
RACE = 56
TOP = 116
PH = H - TOP - 8
LEFT_W = 300
LX = LEFT_W + 16
LW = 328
RX = LX + LW + 8
RW = W - RX - 8
VIEW_H = 190


def race_button(n):
    x = 12 + (n - 1) * (RACE + 8)
    name = f"Foreign_Minor_Race_Button_{n}"
    return [obj(name, BACK, "Button", x=x, y=44, w=RACE + 4, h=RACE + 4, states=button_states(RACE + 4),
                tooltip="Shows this race."),
            obj(f"Foreign_Minor_Race_Image_{n}", name, "PictureFrame", x=2, y=2, w=RACE, h=RACE)]


def button(name, x, y, w, tip):
    return [obj(name, BACK, "Button", x=x, y=y, w=w, h=28, states=button_states(), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    *label("Foreign_Minor_Page_Title", BACK, 12, 10, 600, 28, size=-18, face=TITLE_FACE),
    *[row for n in range(1, 16) for row in race_button(n)],
    obj("Foreign_Minor_Detail_Frame", BACK, "Frame", x=8, y=TOP, w=LEFT_W, h=PH,
        states={"Mouse away": panel_look(LEFT_W, PH)}),
    *button("Foreign_Minor_Race_Prev", 20, TOP + 12, 40, "The previous race you know."),
    *button("Foreign_Minor_Race_Next", LEFT_W - 44, TOP + 12, 40, "The next race you know."),
    *label("Foreign_Minor_Name_Title", BACK, 64, TOP + 14, LEFT_W - 112, 24, size=-15, face=TITLE_FACE,
           colour=ACCENT, align=1),
    obj("Foreign_Minor_Picture", BACK, "PictureFrame", x=20, y=TOP + 50, w=180, h=180),
    obj("Foreign_Minor_Logo", BACK, "PictureFrame", x=212, y=TOP + 50, w=RACE, h=RACE),
    *label("Foreign_Minor_Leader_Title", BACK, 20, TOP + 238, LEFT_W - 24, 22),
    checkbox("Foreign_Minor_Embargo_Checkbox", BACK, 20, TOP + 276, tip="Your embargo on this race."),
    *label("Foreign_Minor_Embargo_Title", BACK, 48, TOP + 275, LEFT_W - 60, 20),
    *label("Foreign_Minor_Trade_Title", BACK, 20, TOP + 312, LEFT_W - 24, 20, colour=TEXT_SECONDARY),
    *label("Foreign_Minor_Trade_Value", BACK, 20, TOP + 336, LEFT_W - 24, 20, align=2),
    *button("Foreign_Minor_Speek_Button", 20, H - 8 - 44, 140, "Opens talks with this race."),
    obj("Foreign_Minor_List_Frame", BACK, "Frame", x=LX, y=TOP, w=LW, h=PH, states={"Mouse away": panel_look(LW, PH)}),
    obj("Foreign_Minor_List_Back", BACK, "CustomListBox", x=LX + 12, y=TOP + 12, w=LW - 24, h=PH - 24),
    obj("Foreign_Minor_Text_Frame", BACK, "Frame", x=RX, y=TOP, w=RW, h=PH, states={"Mouse away": panel_look(RW, PH)}),
    *label("Foreign_Minor_Report_Title", BACK, RX + 12, TOP + 10, RW - 24, 22, size=-14, colour=ACCENT),
    obj("Foreign_Minor_FText_Back", BACK, "FormattedText", x=RX + 12, y=TOP + 38, w=RW - 24, h=PH - 62 - VIEW_H),
    obj("Foreign_Planet_Modle_View", BACK, "SceneViewWindow", x=RX + 12, y=TOP + PH - 12 - VIEW_H, w=RW - 24,
        h=VIEW_H),
    font("Foreign_Minor_FText_Back_Font", "Foreign_Minor_FText_Back", face=BODY_FACE, size=-12, color=TEXT, align=0),
]
REQUIRED = [BACK, "Foreign_Minor_Page_Title", "Foreign_Minor_Speek_Button", "Foreign_Minor_Race_Prev",
            "Foreign_Minor_Race_Next", "Foreign_Minor_Embargo_Checkbox", "Foreign_Minor_Embargo_Title",
            "Foreign_Minor_FText_Back", "Foreign_Minor_Logo", "Foreign_Minor_Picture", "Foreign_Minor_Name_Title",
            "Foreign_Minor_Leader_Title", "Foreign_Minor_Trade_Title", "Foreign_Minor_Trade_Value",
            "Foreign_Minor_Report_Title", "Foreign_Minor_List_Back", "Foreign_Planet_Modle_View",
            *[f"Foreign_Minor_Race_Button_{n}" for n in range(1, 16)],
            *[f"Foreign_Minor_Race_Image_{n}" for n in range(1, 16)]]
