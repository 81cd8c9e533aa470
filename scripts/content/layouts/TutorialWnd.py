"""The tutorial chooser: the tutorials in a list, the movie window with the transcript beside it, and
Play, Play all, Back and the full-screen switch (CTutorialWnd)."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import ACCENT, BODY_FACE, TEXT, TITLE_FACE, button_states, checkbox, label, panel_look

PACKAGE = "TutorialWnd"
SCREEN = "CTutorialWnd"
CUSTOM = ["Bink"]
REQUIRED = ["Totorial_Title", "Totorial_Play_Button", "Totorial_All_Button", "Totorial_Back_Button",
            "Totorial_GridList_Back", "Totorial_Screen_Back", "Totorial_Fullscreen_Checkbox", "Quarterly_Show_Title",
            "Totorial_Bink_Window", "Totorial_Text_Back"]

FULL = {"Object.Width": "System.ScreenWidth", "Object.Height": "System.ScreenHeight"}
W, H = 944, 620
LIST_W = 400
RIGHT_X = LIST_W + 32
RIGHT_W = W - RIGHT_X - 16


def button(name, x, tip):
    return [obj(name, "Totorial_Panel", "Button", x=x, y=H - 44, w=140, h=28, states=button_states(), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


OBJECTS = [
    obj("Totorial_Screen_Back", tag="Frame", w=1024, h=768, scripts=FULL,
        states={"Mouse away": look(Picture("Setup_Back.png", (512, 384), "backdrop"))}),
    obj("Totorial_Title", "Totorial_Screen_Back", "StaticString", x=0, y=16, w=1024, h=36,
        scripts={"Object.Width": "System.ScreenWidth"}),
    font("Totorial_Title_Font", "Totorial_Title", face=TITLE_FACE, size=-24, color=TEXT),
    obj("Totorial_Panel", "Totorial_Screen_Back", "Frame", x=40, y=74, w=W, h=H,
        scripts={"Object.Left": f"System.ScreenWidth/2-{W // 2}", "Object.Top": "System.ScreenHeight/2-310"},
        states={"Mouse away": panel_look(W, H)}),
    obj("Totorial_GridList_Back", "Totorial_Panel", "CustomListBox", x=16, y=16, w=LIST_W, h=H - 76,
        states={"Mouse away": panel_look(LIST_W, H - 76, inner=True)}),
    obj("Totorial_Movie_Frame", "Totorial_Panel", "Frame", x=RIGHT_X, y=16, w=RIGHT_W, h=RIGHT_W * 3 // 4 + 16,
        states={"Mouse away": panel_look(RIGHT_W, RIGHT_W * 3 // 4 + 16, inner=True)}),
    obj("Totorial_Bink_Window", "Totorial_Panel", "Bink", x=RIGHT_X + 8, y=24, w=RIGHT_W - 16,
        h=RIGHT_W * 3 // 4),
    obj("Totorial_Text_Back", "Totorial_Panel", "FormattedText", x=RIGHT_X, y=RIGHT_W * 3 // 4 + 44, w=RIGHT_W,
        h=H - 76 - (RIGHT_W * 3 // 4 + 44) + 16),
    font("Totorial_Text_Font", "Totorial_Text_Back", face=BODY_FACE, size=-12, color=TEXT, align=0),
    checkbox("Totorial_Fullscreen_Checkbox", "Totorial_Panel", RIGHT_X, H - 40),
    *label("Quarterly_Show_Title", "Totorial_Panel", RIGHT_X + 26, H - 40, 140, 20),
    *button("Totorial_Back_Button", 16, "Goes back to the title screen."),
    *button("Totorial_All_Button", W - 16 - 2 * 140 - 12, "Plays every tutorial."),
    *button("Totorial_Play_Button", W - 16 - 140, "Plays the chosen tutorial."),
]
