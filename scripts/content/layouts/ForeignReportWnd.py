"""The intelligence report page of the foreign affairs screen (CForeignReportWnd): a row of thirteen
race buttons, the chosen empire's logo, portrait and names on the left, and the report on the
right."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, label, panel_look

PACKAGE = "ForeignReportWnd"
SCREEN = "CForeignReportWnd"
CUSTOM = []
W, H = 992, 610
BACK = "Foreign_Report_Page_Back"
RACE = 56
LEFT_W = 300
TX = LEFT_W + 24
TW = W - TX - 8


def race_button(n):
    x = 12 + (n - 1) * (RACE + 8)
    name = f"Foreign_Report_Race_Button_{n}"
    return [obj(name, BACK, "Button", x=x, y=44, w=RACE + 4, h=RACE + 4, states=button_states(RACE + 4),
                tooltip="Shows the report on this empire."),
            obj(f"Foreign_Report_Race_Image_{n}", name, "PictureFrame", x=2, y=2, w=RACE, h=RACE)]


def button(name, x, y, w, tip):
    return [obj(name, BACK, "Button", x=x, y=y, w=w, h=28, states=button_states(), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    *label("Foreign_Report_Page_Title", BACK, 12, 10, 600, 28, size=-18, face=TITLE_FACE),
    *[row for n in range(1, 14) for row in race_button(n)],
    obj("Foreign_Report_Detail_Frame", BACK, "Frame", x=8, y=116, w=LEFT_W, h=H - 124,
        states={"Mouse away": panel_look(LEFT_W, H - 124)}),
    *button("Foreign_Report_Race_Prev", 20, 128, 40, "The previous empire you know."),
    *button("Foreign_Report_Race_Next", LEFT_W - 44, 128, 40, "The next empire you know."),
    *label("Foreign_Report_Name_Title", BACK, 64, 130, LEFT_W - 112, 24, size=-15, face=TITLE_FACE, colour=ACCENT,
           align=1),
    obj("Foreign_Report_Picture", BACK, "PictureFrame", x=20, y=166, w=180, h=180),
    obj("Foreign_Report_Logo", BACK, "PictureFrame", x=212, y=166, w=RACE, h=RACE),
    *label("Foreign_Report_Leader_Title", BACK, 20, 354, LEFT_W - 24, 22),
    *label("Foreign_Report_Current_Title", BACK, 20, 386, LEFT_W - 24, 20, colour=TEXT_SECONDARY),
    obj("Foreign_Description_Current", BACK, "FormattedText", x=20, y=408, w=LEFT_W - 24, h=110),
    font("Foreign_Description_Current_Font", "Foreign_Description_Current", face=BODY_FACE, size=-11, color=TEXT,
         align=0),
    *button("Foreign_Report_Speek_Button", 20, H - 8 - 44, 140, "Opens talks with this empire."),
    obj("Foreign_Report_Text_Frame", BACK, "Frame", x=TX, y=116, w=TW, h=H - 124,
        states={"Mouse away": panel_look(TW, H - 124)}),
    *label("Foreign_Report_FText_Title", BACK, TX + 12, 126, TW - 24, 22, size=-14, colour=ACCENT),
    obj("Foreign_Report_FText_Back", BACK, "FormattedText", x=TX + 12, y=154, w=TW - 24, h=H - 174),
    font("Foreign_Report_FText_Back_Font", "Foreign_Report_FText_Back", face=BODY_FACE, size=-12, color=TEXT,
         align=0),
]
REQUIRED = [BACK, "Foreign_Report_Page_Title", "Foreign_Report_FText_Title", "Foreign_Report_Current_Title",
            *[f"Foreign_Report_Race_Button_{n}" for n in range(1, 14)],
            *[f"Foreign_Report_Race_Image_{n}" for n in range(1, 14)],
            "Foreign_Report_Speek_Button", "Foreign_Report_Race_Prev", "Foreign_Report_Race_Next",
            "Foreign_Report_Logo", "Foreign_Report_Picture", "Foreign_Report_Name_Title",
            "Foreign_Report_Leader_Title", "Foreign_Description_Current", "Foreign_Report_FText_Back"]
