"""The mission briefing: the campaign's and the mission's titles, the mission's picture and text, its
objectives, the teams of races, the galaxy size with its looping movie and the difficulty
(CMissionWnd)."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, label, panel_look, spinner

PACKAGE = "MissionWnd"
SCREEN = "CMissionWnd"
CUSTOM = ["Bink"]
REQUIRED = ["Campaign_Screen_Back", "Campaign_Objectives_Title", "Campaign_Teams_Title", "Campaign_Dificulty_Title",
            "Campaign_Back_Button", "Campaign_Play_Button", "Campaign_Objectives_List", "Campaign_Team_Grid_List",
            "Campaign_Dificulty_Spinner_Back", "Campaign_Picture", "Campaign_Size_PictureFrame",
            "Campaign_Galaxy_Size", "Campaign_Title", "Campaign_Name_Title", "Campaign_Discription_Text"]

FULL = {"Object.Width": "System.ScreenWidth", "Object.Height": "System.ScreenHeight"}
W, H = 944, 620
LEFT_W = 440
RIGHT_X = LEFT_W + 32
RIGHT_W = W - RIGHT_X - 16


def button(name, x, tip):
    return [obj(name, "Mission_Panel", "Button", x=x, y=H - 44, w=150, h=28, states=button_states(), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


OBJECTS = [
    obj("Campaign_Screen_Back", tag="Frame", w=1024, h=768, scripts=FULL,
        states={"Mouse away": look(Picture("Setup_Back.png", (512, 384), "backdrop"))}),
    obj("Campaign_Title", "Campaign_Screen_Back", "StaticString", x=0, y=16, w=1024, h=36,
        scripts={"Object.Width": "System.ScreenWidth"}),
    font("Campaign_Title_Font", "Campaign_Title", face=TITLE_FACE, size=-24, color=TEXT),
    obj("Mission_Panel", "Campaign_Screen_Back", "Frame", x=40, y=74, w=W, h=H,
        scripts={"Object.Left": f"System.ScreenWidth/2-{W // 2}", "Object.Top": "System.ScreenHeight/2-310"},
        states={"Mouse away": panel_look(W, H)}),
    # The mission: picture, title and text, left.
    obj("Campaign_Picture", "Mission_Panel", "PictureFrame", x=16, y=16, w=LEFT_W, h=230),
    obj("Campaign_Name_Title", "Mission_Panel", "StaticString", x=16, y=256, w=LEFT_W, h=28),
    font("Campaign_Name_Title_Font", "Campaign_Name_Title", face=TITLE_FACE, size=-18, color=ACCENT, align=0),
    obj("Campaign_Discription_Text", "Mission_Panel", "FormattedText", x=16, y=290, w=LEFT_W, h=200),
    font("Campaign_Discription_Font", "Campaign_Discription_Text", face=BODY_FACE, size=-12, color=TEXT, align=0),
    *label("Campaign_Dificulty_Title", "Mission_Panel", 16, 512, 120, 22, size=-12, colour=TEXT_SECONDARY),
    *spinner("Campaign_Dificulty_Spinner_Back", "Mission_Panel", 140, 510, 200),
    # Objectives and teams, right.
    *label("Campaign_Objectives_Title", "Mission_Panel", RIGHT_X, 16, RIGHT_W, 22, size=-14, colour=ACCENT,
           face=TITLE_FACE),
    obj("Campaign_Objectives_List", "Mission_Panel", "CustomListBox", x=RIGHT_X, y=42, w=RIGHT_W, h=150,
        states={"Mouse away": panel_look(RIGHT_W, 150, inner=True)}),
    *label("Campaign_Teams_Title", "Mission_Panel", RIGHT_X, 204, RIGHT_W, 22, size=-14, colour=ACCENT,
           face=TITLE_FACE),
    obj("Campaign_Team_Grid_List", "Mission_Panel", "CustomListBox", x=RIGHT_X, y=230, w=RIGHT_W, h=150,
        states={"Mouse away": panel_look(RIGHT_W, 150, inner=True)}),
    obj("Campaign_Size_PictureFrame", "Mission_Panel", "Bink", x=RIGHT_X, y=394, w=160, h=120),
    obj("Campaign_Galaxy_Size", "Mission_Panel", "StaticString", x=RIGHT_X + 172, y=444, w=RIGHT_W - 172, h=22),
    font("Campaign_Galaxy_Size_Font", "Campaign_Galaxy_Size", face=BODY_FACE, size=-12, color=TEXT, align=0),
    *button("Campaign_Back_Button", 16, "Goes back to the campaigns."),
    *button("Campaign_Play_Button", W - 16 - 150, "Sets up the mission and goes on to your empire."),
]
