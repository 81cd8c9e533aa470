"""The high scores: the ranked list of finished games and the chosen game's details (CHighScoresWnd).
The screen takes its frame's size and place; the frame is centred."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, dialog_panel_look, panel_look

PACKAGE = "HighScoresWnd"
SCREEN = "CHighScoresWnd"
CUSTOM = []
DETAILS = ["Score", "Galaxy", "Difficulty", "Length", "Morality", "Date"]
REQUIRED = (["High_Scores_Window", "High_Scores_Diologue_Title", "High_Scores_Done_Button", "High_Scores_Race_Title",
             "High_Scores_Race_Logo", "High_Scores_Custom_List_Back"]
            + [f"High_Scores_{d}_Title" for d in DETAILS] + [f"High_Scores_{d}_Value" for d in DETAILS])
W, H = 900, 600
LIST_W = 520

OBJECTS = [
    obj("High_Scores_Window", tag="Frame", x=(1024 - W) // 2, y=(768 - H) // 2, w=W, h=H,
        states={"Mouse away": dialog_panel_look(W, H)},
        scripts={"Object.Left": f"System.ScreenWidth/2-{W // 2}", "Object.Top": f"System.ScreenHeight/2-{H // 2}"}),
    obj("High_Scores_Diologue_Title", "High_Scores_Window", "StaticString", x=16, y=10, w=W - 32, h=30),
    font("High_Scores_Diologue_Title_Font", "High_Scores_Diologue_Title", face=TITLE_FACE, size=-20, color=TEXT,
         align=0),
    obj("High_Scores_Custom_List_Back", "High_Scores_Window", "CustomListBox", x=16, y=50, w=LIST_W, h=H - 110,
        states={"Mouse away": panel_look(LIST_W, H - 110, inner=True)}),
    obj("High_Scores_Details_Back", "High_Scores_Window", "Frame", x=LIST_W + 32, y=50, w=W - LIST_W - 48,
        h=H - 110, states={"Mouse away": panel_look(W - LIST_W - 48, H - 110, inner=True)}),
    obj("High_Scores_Race_Logo", "High_Scores_Window", "PictureFrame", x=LIST_W + 48, y=64, w=64, h=64),
    obj("High_Scores_Race_Title", "High_Scores_Window", "StaticString", x=LIST_W + 124, y=80, w=W - LIST_W - 156,
        h=24),
    font("High_Scores_Race_Title_Font", "High_Scores_Race_Title", face=TITLE_FACE, size=-15, color=ACCENT, align=0),
]
for row, name in enumerate(DETAILS):
    y = 148 + row * 40
    OBJECTS += [
        obj(f"High_Scores_{name}_Title", "High_Scores_Window", "StaticString", x=LIST_W + 48, y=y, w=130, h=20),
        font(f"High_Scores_{name}_Title_Font", f"High_Scores_{name}_Title", face=BODY_FACE, size=-12,
             color=TEXT_SECONDARY, align=0),
        obj(f"High_Scores_{name}_Value", "High_Scores_Window", "StaticString", x=LIST_W + 180, y=y,
            w=W - LIST_W - 212, h=20),
        font(f"High_Scores_{name}_Value_Font", f"High_Scores_{name}_Value", face=BODY_FACE, size=-12, color=TEXT,
             align=0),
    ]
OBJECTS += [
    obj("High_Scores_Done_Button", "High_Scores_Window", "Button", x=W - 16 - 150, y=H - 44, w=150, h=28,
        states=button_states(), tooltip="Goes back to the title screen."),
    font("High_Scores_Done_Button_Font", "High_Scores_Done_Button", face=BODY_FACE, size=-12, color=TEXT,
         hover=ACCENT, bold=True),
]
