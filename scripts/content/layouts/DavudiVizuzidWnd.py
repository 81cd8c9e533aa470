"""The council vote popup (CDavudiVizuzidWnd): the issue's question, the option rows, the verdict,
the player's panel with its votes, the vote button and the chart of everyone's votes, and one panel
per seated civilization (its leader, logo, name, votes and choice) in two rows along the bottom."""
from layoutwriter import font, obj

from .common import (ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, dialog_panel_look, label,
                     panel_look)

PACKAGE = "DavudiVizuzidWnd"
SCREEN = "CDavudiVizuzidWnd"
CUSTOM = ["Bink"]
W, H = 1000, 716
BACK = "DV_Window_Back"
LEFT_W = 600
PANEL_W, PANEL_H, PANEL_GAP = 134, 120, 8
PANELS_Y = 448
PORTRAIT = 56


def voter_panel(p):
    row, column = divmod(p, 7)
    x = 16 + column * (PANEL_W + PANEL_GAP)
    y = PANELS_Y + row * (PANEL_H + PANEL_GAP)
    container = f"DV_Race_Container_{p}"
    return [
        obj(container, BACK, "Frame", x=x, y=y, w=PANEL_W, h=PANEL_H,
            states={"Mouse away": panel_look(PANEL_W, PANEL_H, inner=True)}),
        obj(f"DV_Race_Portrait_{p}", container, "Bink", x=4, y=4, w=PORTRAIT, h=PORTRAIT),
        obj(f"DV_Race_Logo_{p}", container, "PictureFrame", x=PORTRAIT + 12, y=4, w=32, h=32),
        *label(f"DV_Race_Name_Title_{p}", container, 4, PORTRAIT + 8, PANEL_W - 8, 18, size=-11),
        *label(f"DV_Race_Votes_Title_{p}", container, 4, PORTRAIT + 26, PANEL_W - 8, 16, size=-10,
               colour=TEXT_SECONDARY),
        *label(f"DV_Race_Votes_Value_{p}", container, 4, PORTRAIT + 42, PANEL_W - 8, 16, size=-10, colour=ACCENT),
    ]


def button(name, x, y, w, tip):
    return [obj(name, BACK, "Button", x=x, y=y, w=w, h=30, states=button_states(30), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


RX = LEFT_W + 32
RW = W - RX - 16

OBJECTS = [
    obj(BACK, tag="Frame", x=(1024 - W) // 2, y=(768 - H) // 2, w=W, h=H, states={"Mouse away": dialog_panel_look(W, H)},
        scripts={"Object.Left": f"System.ScreenWidth/2-{W // 2}", "Object.Top": f"System.ScreenHeight/2-{H // 2}"}),
    *label("DV_Title", BACK, 16, 10, W - 32, 30, size=-20, face=TITLE_FACE),
    *label("DV_Addendum_Title", BACK, 16, 46, LEFT_W, 20, colour=ACCENT),
    obj("DV_Addendum_Frame", BACK, "Frame", x=16, y=68, w=LEFT_W, h=120,
        states={"Mouse away": panel_look(LEFT_W, 120, inner=True)}),
    obj("DV_Addendum_FText", "DV_Addendum_Frame", "FormattedText", x=8, y=6, w=LEFT_W - 16, h=108),
    font("DV_Addendum_FText_Font", "DV_Addendum_FText", face=BODY_FACE, size=-12, color=TEXT, align=0),
    *label("DV_Vote_Title", BACK, 16, 196, LEFT_W, 20, size=-12, colour=ACCENT),
    obj("DV_Vote_ListBox", BACK, "CustomListBox", x=16, y=220, w=LEFT_W, h=214),
    *label("DV_Results_Title", BACK, RX, 280, RW, 20, colour=ACCENT),
    obj("DV_Results_Frame", BACK, "Frame", x=RX, y=302, w=RW, h=132,
        states={"Mouse away": panel_look(RW, 132, inner=True)}),
    obj("DV_Results_Text", "DV_Results_Frame", "FormattedText", x=8, y=6, w=RW - 16, h=120),
    font("DV_Results_Text_Font", "DV_Results_Text", face=BODY_FACE, size=-12, color=TEXT, align=0),
    obj("DV_Player_Logo", BACK, "PictureFrame", x=RX, y=46, w=56, h=56),
    *label("DV_Player_Title", BACK, RX + 64, 48, RW - 64, 22, size=-14),
    *label("DV_Player_Votes_Title", BACK, RX + 64, 74, RW - 64, 20, colour=TEXT_SECONDARY),
    *label("DV_Player_Influance_Title", BACK, RX, 110, RW, 18, colour=TEXT_SECONDARY),
    obj("DV_Player_Influance_Chart", BACK, "PieGraph", x=RX + 8, y=130, w=140, h=140),
    *button("DV_Player_Vote_Button", W - 16 - 160, 200, 160, "Casts your votes; then closes the council."),
    *button("DV_Leave_Button", W - 16 - 160, 240, 160, "Leaves the council."),
    *[row for p in range(13) for row in voter_panel(p)],
]
REQUIRED = [BACK, "DV_Title", "DV_Addendum_Title", "DV_Addendum_FText", "DV_Vote_Title", "DV_Vote_ListBox",
            "DV_Results_Title", "DV_Results_Text", "DV_Player_Title", "DV_Player_Logo", "DV_Player_Votes_Title",
            "DV_Player_Vote_Button", "DV_Leave_Button", "DV_Player_Influance_Chart",
            *[f"DV_Race_Container_{p}" for p in range(13)]]
