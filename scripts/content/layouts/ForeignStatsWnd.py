"""The statistics page of the foreign affairs screen (CForeignStatsWnd): thirteen race buttons, the
chosen empire's name, logo, capital planet (3D view), leader, homeworld and alignment, its description, its ranks on nine
statistics and overall, the five category buttons and the list of figures (DStatsListEntry rows)."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, label, panel_look

PACKAGE = "ForeignStatsWnd"
SCREEN = "CForeignStatsWnd"
CUSTOM = ["ModelViewWindow"]
W, H = 992, 610
BACK = "Foreign_Stats_Page_Back"
RACE = 56
LEFT_W = 380
RX = LEFT_W + 24
VIEW_W = 140
RW = W - RX - 8
CATEGORIES = ["Foreign_Stats_Button_1", "Foreign_Stats_Button_2", "Foreign_Stats_Button_3", "Foreign_Stats_Button_4",
              "Foreign_Stats_Button_5"]


def race_button(n):
    x = 12 + (n - 1) * (RACE + 8)
    name = f"Foreign_Stats_Race_Button_{n}"
    return [obj(name, BACK, "Button", x=x, y=44, w=RACE + 4, h=RACE + 4, states=button_states(RACE + 4),
                tooltip="Shows this empire's statistics."),
            obj(f"Foreign_Stats_Race_Image_{n}", name, "PictureFrame", x=2, y=2, w=RACE, h=RACE)]


def category(i):
    w = (RW - 24 - 4 * 6) // 5
    name = CATEGORIES[i]
    return [obj(name, BACK, "Button", x=RX + 12 + i * (w + 6), y=126, w=w, h=28, states=button_states(),
                tooltip="Shows this group of figures."),
            font(f"{name}_Font", name, face=BODY_FACE, size=-11, color=TEXT, hover=ACCENT, bold=True)]


def text(name, x, y, w, h, colour=TEXT, size=-11):
    return [obj(name, BACK, "FormattedText", x=x, y=y, w=w, h=h),
            font(f"{name}_Font", name, face=BODY_FACE, size=size, color=colour, align=0)]


OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    *label("Foreign_Stats_Page_Title", BACK, 12, 10, 600, 28, size=-18, face=TITLE_FACE),
    *[row for n in range(1, 14) for row in race_button(n)],
    obj("Foreign_Stats_Left_Frame", BACK, "Frame", x=8, y=116, w=LEFT_W, h=H - 124,
        states={"Mouse away": panel_look(LEFT_W, H - 124)}),
    obj("Foreign_Stats_Race_Logo", BACK, "PictureFrame", x=20, y=128, w=RACE, h=RACE),
    *label("Foreign_Stats_Empirename_Title", BACK, 88, 130, LEFT_W - 100, 24, size=-15, face=TITLE_FACE,
           colour=ACCENT),
    *text("Foreign_Stats_Category_Title", 20, 194, 110, 90, colour=TEXT_SECONDARY),
    *text("Foreign_Stats_Category_Values", 134, 194, LEFT_W - 146, 90),
    *text("Foreign_Description_Paragraph", 20, 290, LEFT_W - 24 - VIEW_W - 8, 150),
    obj("Foreign_Stats_Planet_Image", BACK, "ModelViewWindow", x=LEFT_W - 4 - VIEW_W, y=290, w=VIEW_W, h=150),
    *label("Foreign_Stats_Overall_Title", BACK, 20, 446, LEFT_W - 24, 20, colour=ACCENT),
    *text("Foreign_Stats_Rank_Title", 20, 468, 150, 130, colour=TEXT_SECONDARY, size=-10),
    *text("Foreign_Stats_Rank_Value", 172, 468, 60, 130, size=-10),
    *label("Foreign_Stats_Overall_Total_Title", BACK, 240, 500, 100, 20, colour=TEXT_SECONDARY),
    *label("Foreign_Stats_Overall_Total_Value", BACK, 240, 522, 100, 28, size=-20, face=TITLE_FACE),
    obj("Foreign_Stats_Right_Frame", BACK, "Frame", x=RX, y=116, w=RW, h=H - 124,
        states={"Mouse away": panel_look(RW, H - 124)}),
    *[row for i in range(5) for row in category(i)],
    obj("Foreign_Stats_ListBox_Field", BACK, "CustomListBox", x=RX + 12, y=164, w=RW - 24, h=H - 184),
]
REQUIRED = [BACK, "Foreign_Stats_Page_Title", "Foreign_Stats_Empirename_Title", "Foreign_Stats_Category_Title",
            "Foreign_Stats_Category_Values", "Foreign_Stats_Race_Logo", "Foreign_Description_Paragraph",
            "Foreign_Stats_Planet_Image",
            "Foreign_Stats_Overall_Title", "Foreign_Stats_Rank_Title", "Foreign_Stats_Rank_Value",
            "Foreign_Stats_Overall_Total_Title", "Foreign_Stats_Overall_Total_Value", "Foreign_Stats_ListBox_Field",
            *CATEGORIES, *[f"Foreign_Stats_Race_Button_{n}" for n in range(1, 14)]]
