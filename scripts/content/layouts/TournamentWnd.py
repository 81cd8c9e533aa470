"""The tournament screen: the tournaments as a row of icons, the chosen one's title, scenario and
description or statistics, the difficulty, and the online leaderboard of its best scores
(CTournamentWnd)."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, label, panel_look, spinner

PACKAGE = "TournamentWnd"
SCREEN = "CTournamentWnd"
CUSTOM = []
REQUIRED = ["Tournament_Screen_Back", "Tournament_Title", "Tournament_Leaderboard_Title",
            "Tournament_Difficulty_Title", "Tournament_Back_Button", "Tournament_Play_Button2",
            "Tournament_Play_Button", "Tournament_Description_Tab", "Tournament_Stats_Tab", "Tournament_Details_Text",
            "Tournament_Grid_List", "Tournament_Leaderboard_List", "Tournament_Map_Name_Title",
            "Tournament_Details_Title", "Tournament_Difficulty_Spinner_Back"]

FULL = {"Object.Width": "System.ScreenWidth", "Object.Height": "System.ScreenHeight"}
W, H = 944, 620
GRID_H = 120
BOARD_W = 300
DETAIL_W = W - BOARD_W - 48
BOARD_X = DETAIL_W + 32
BOARD_H = H - GRID_H - 170


def button(name, x, tip, y=H - 44):
    return [obj(name, "Tournament_Panel", "Button", x=x, y=y, w=150, h=28, states=button_states(), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


def tab(name, x, tip):
    return [obj(name, "Tournament_Panel", "Button", x=x, y=GRID_H + 96, w=150, h=26, states=button_states(26),
                tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


OBJECTS = [
    obj("Tournament_Screen_Back", tag="Frame", w=1024, h=768, scripts=FULL,
        states={"Mouse away": look(Picture("Setup_Back.png", (512, 384), "backdrop"))}),
    obj("Tournament_Title", "Tournament_Screen_Back", "StaticString", x=0, y=16, w=1024, h=36,
        scripts={"Object.Width": "System.ScreenWidth"}),
    font("Tournament_Title_Font", "Tournament_Title", face=TITLE_FACE, size=-24, color=TEXT),
    obj("Tournament_Panel", "Tournament_Screen_Back", "Frame", x=40, y=74, w=W, h=H,
        scripts={"Object.Left": f"System.ScreenWidth/2-{W // 2}", "Object.Top": "System.ScreenHeight/2-310"},
        states={"Mouse away": panel_look(W, H)}),
    # The tournaments side by side.
    obj("Tournament_Grid_List", "Tournament_Panel", "CustomListBox", x=16, y=16, w=W - 32, h=GRID_H,
        states={"Mouse away": panel_look(W - 32, GRID_H, inner=True)}),
    obj("Tournament_Map_Name_Title", "Tournament_Panel", "StaticString", x=16, y=GRID_H + 28, w=DETAIL_W, h=28),
    font("Tournament_Map_Name_Title_Font", "Tournament_Map_Name_Title", face=TITLE_FACE, size=-18, color=ACCENT,
         align=0),
    *label("Tournament_Details_Title", "Tournament_Panel", 16, GRID_H + 60, DETAIL_W, 24, size=-13,
           colour=TEXT_SECONDARY),
    *tab("Tournament_Description_Tab", 16, "Shows the tournament's story."),
    *tab("Tournament_Stats_Tab", 16 + 160, "Shows the details of the tournament's first mission."),
    obj("Tournament_Details_Text", "Tournament_Panel", "FormattedText", x=16, y=GRID_H + 132, w=DETAIL_W,
        h=H - GRID_H - 236),
    font("Tournament_Details_Font", "Tournament_Details_Text", face=BODY_FACE, size=-12, color=TEXT, align=0),
    *label("Tournament_Difficulty_Title", "Tournament_Panel", 16, H - 88, 150, 24, size=-12, colour=TEXT_SECONDARY),
    *spinner("Tournament_Difficulty_Spinner_Back", "Tournament_Panel", 170, H - 90, 220,
             tip="The difficulty of the computer players."),
    # The leaderboard.
    *label("Tournament_Leaderboard_Title", "Tournament_Panel", BOARD_X, GRID_H + 28, BOARD_W, 28, size=-16,
           colour=ACCENT, face=TITLE_FACE),
    obj("Tournament_Leaderboard_List", "Tournament_Panel", "CustomListBox", x=BOARD_X, y=GRID_H + 60, w=BOARD_W,
        h=BOARD_H, states={"Mouse away": panel_look(BOARD_W, BOARD_H, inner=True)}),
    *button("Tournament_Back_Button", 16, "Goes back to the title screen."),
    # Refresh under the leaderboard it asks for again.
    *button("Tournament_Play_Button2", BOARD_X + (BOARD_W - 150) // 2, "Asks the ranking service for the scores again.",
            y=GRID_H + 68 + BOARD_H),
    *button("Tournament_Play_Button", W - 16 - 150, "Plays the chosen tournament at the chosen difficulty."),
]
