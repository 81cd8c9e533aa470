"""The civilization manager's statistics page (CCivManagerStatsWnd): the empire's header (name,
logo, leader, homeworld, alignment, description), the five category buttons over the figures
list, the rankings, and the comparison of nine ratings with the spinner that picks the other
civilization."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, button_states, label, panel_look, spinner

PACKAGE = "CivManagerStatsWnd"
SCREEN = "CCivManagerStatsWnd"
CUSTOM = []
W, H = 992, 610
BACK = "CivManager_Govenor_Back"
COMPARE_X = 620


def formatted(name, x, y, w, h, colour=TEXT, size=-11):
    return [obj(name, BACK, "FormattedText", x=x, y=y, w=w, h=h),
            font(f"{name}_Font", name, face=BODY_FACE, size=size, color=colour, align=0)]


def button(name, x, y, w):
    return [obj(name, BACK, "Button", x=x, y=y, w=w, h=26, states=button_states(26)),
            font(f"{name}_Font", name, face=BODY_FACE, size=-11, color=TEXT, hover=ACCENT, bold=True)]


OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("DStats_Stats_RaceLogo_Image", BACK, "PictureFrame", x=12, y=12, w=64, h=64),
    *label("DStats_Stats_Empirename_Title", BACK, 84, 12, 300, h=24, size=-15, colour=ACCENT),
    *formatted("DStats_Stats_Category_Titles", 84, 40, 100, 90, colour=TEXT_SECONDARY),
    *formatted("DStats_Stats_Category_Values", 188, 40, 200, 90),
    *formatted("DStats_Stats_Description_Paragraph", 12, 136, 380, 120, colour=TEXT_SECONDARY),
    *[row for c in range(5) for row in button(f"DStats_Stats_Button{c + 1}", 12 + c * 78, 264, 74)],
    obj("DStats_Stats_ListBox_Field", BACK, "CustomListBox", x=12, y=296, w=380, h=H - 308),
    *label("DStats_Ranking_Title", BACK, 404, 12, 200, h=22, size=-13, colour=ACCENT),
    *formatted("DStats_Ranking_Titles", 404, 40, 120, 170, colour=TEXT_SECONDARY),
    *formatted("DStats_Ranking_Values", 528, 40, 80, 170),
    *label("DStats_Ranking_Overall_Title", BACK, 404, 216, 120, h=22, size=-12, colour=ACCENT),
    *label("DStats_Ranking_Overall_Value", BACK, 528, 216, 80, h=22, size=-12),
    *label("Economic_Graphs_Summary_Title", BACK, COMPARE_X, 12, 200, h=22, size=-13, colour=ACCENT),
    *label("Economic_Graphs_Compare_Title", BACK, COMPARE_X, 40, 120, h=24, colour=TEXT_SECONDARY),
    *spinner("Economic_Graphs_Compare_Spinner_Back", BACK, COMPARE_X + 124, 40, 232,
             tip="The civilization the ratings are compared with."),
    obj("Economic_Graphs_Compare_Spinner_Up", BACK, "Frame", x=COMPARE_X + 124, y=66, w=1, h=1),
    obj("Economic_Graphs_Compare_Spinner_Down", BACK, "Frame", x=COMPARE_X + 124, y=66, w=1, h=1),
    obj("Economic_Graphs_Compare_Logo", BACK, "PictureFrame", x=COMPARE_X, y=70, w=32, h=32),
    *label("Economic_Graphs_Compare_Name_Title", BACK, COMPARE_X + 40, 76, 200, h=20),
    *label("Economic_Graphs_Compare_Value", BACK, COMPARE_X + 244, 76, 112, h=20, colour=TEXT_SECONDARY),
    obj("Economic_Graphs_GridList_Back", BACK, "CustomListBox", x=COMPARE_X, y=108, w=356, h=360),
    *label("Economic_Graphs_Info_Title", BACK, COMPARE_X, 476, 356, h=22, size=-13, colour=ACCENT),
    obj("Economic_Graphs_Info_Stat_Logo_1", BACK, "PictureFrame", x=COMPARE_X, y=504, w=32, h=32),
    *label("Economic_Graphs_Info_Stat_Title_1", BACK, COMPARE_X + 40, 510, 316, h=20),
    obj("Economic_Graphs_Info_Stat_Logo_2", BACK, "PictureFrame", x=COMPARE_X, y=544, w=32, h=32),
    *label("Economic_Graphs_Info_Stat_Title_2", BACK, COMPARE_X + 40, 550, 316, h=20),
]
REQUIRED = [BACK, "DStats_Stats_Empirename_Title", "DStats_Stats_Category_Titles", "DStats_Stats_Category_Values",
            "DStats_Stats_RaceLogo_Image", *[f"DStats_Stats_Button{c}" for c in range(1, 6)],
            "DStats_Stats_Description_Paragraph", "DStats_Stats_ListBox_Field", "DStats_Ranking_Title",
            "DStats_Ranking_Titles", "DStats_Ranking_Values", "DStats_Ranking_Overall_Title",
            "DStats_Ranking_Overall_Value", "Economic_Graphs_Compare_Spinner_Up",
            "Economic_Graphs_Compare_Spinner_Down", "Economic_Graphs_GridList_Back", "Economic_Graphs_Compare_Logo",
            "Economic_Graphs_Info_Stat_Logo_1", "Economic_Graphs_Info_Stat_Logo_2",
            "Economic_Graphs_Compare_Spinner_Back", "Economic_Graphs_Compare_Title", "Economic_Graphs_Summary_Title",
            "Economic_Graphs_Info_Title", "Economic_Graphs_Compare_Value", "Economic_Graphs_Info_Stat_Title_1",
            "Economic_Graphs_Info_Stat_Title_2", "Economic_Graphs_Compare_Name_Title"]
