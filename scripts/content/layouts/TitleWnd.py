"""The title screen: the main menu over the title movie, with a loading state while the other
screens are made (CTitleWnd). Everything that spans the screen follows its size scripts; the menu
stays centred."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, panel_look

PACKAGE = "TitleWnd"
SCREEN = "CTitleWnd"
CUSTOM = ["BitstripAnimWindow", "Bink"]

# (control, tooltip); the screen sets the texts from its string table.
BUTTONS = [
    ("NewGame_Btn", "Sets up and starts a new game."),
    ("ContinueGame_Btn", "Returns to the game in progress."),
    ("SaveGame_Btn", "Saves the game or loads a saved one."),
    ("Campaign_Btn", "Plays a campaign of linked scenarios."),
    ("Larkmor_Btn", "Plays a ranked game on the online service."),
    ("Tournament_Btn", "Plays a tournament game."),
    ("Options_Btn", "Sound, graphics and game settings."),
    ("Totorial_Btn", "Learns the game step by step."),
    ("Credits_Btn", "The people who made the game."),
    ("Scores_Btn", "The best games played."),
    ("Quit_Btn", "Leaves the game."),
]
REQUIRED = ["TitleWnd_Bink_Window", "TitleWnd_Back", "TitleWnd_Logo", "Title_Version_Title", "Title_Loading_Title",
            "Title_Startup_Mask", "TitleWnd_Progress_Anim_Window"] + [name for name, _ in BUTTONS]

FULL = {"Object.Width": "System.ScreenWidth", "Object.Height": "System.ScreenHeight"}
MENU_W, BUTTON_W, BUTTON_H, STEP = 260, 220, 28, 34
MENU_H = 24 + STEP * len(BUTTONS)


def centred(w, top):
    return {"Object.Left": f"System.ScreenWidth/2-{w // 2}", "Object.Top": top}


OBJECTS = [
    obj("TitleWnd_Back", tag="Frame", w=1024, h=768, scripts=FULL,
        states={"Mouse away": look(Picture("TitleWnd_Back.png", (512, 384), "backdrop"))}),
    obj("TitleWnd_Bink_Window", "TitleWnd_Back", "Bink", w=1024, h=768, scripts=FULL),
    obj("TitleWnd_Logo", "TitleWnd_Back", "Frame", x=(1024 - 128) // 2, y=40, w=128, h=128,
        scripts=centred(128, "System.ScreenHeight/10"),
        states={"Mouse away": look(Picture("TitleWnd_Logo.png", (128, 128), "emblem"))}),
    obj("TitleWnd_Menu_Panel", "TitleWnd_Back", "Frame", x=(1024 - MENU_W) // 2, y=200, w=MENU_W, h=MENU_H,
        scripts=centred(MENU_W, "System.ScreenHeight/2-184"),
        states={"Mouse away": panel_look(MENU_W, MENU_H)}),
]
for index, (name, tip) in enumerate(BUTTONS):
    OBJECTS += [
        obj(name, "TitleWnd_Menu_Panel", "Button", x=(MENU_W - BUTTON_W) // 2, y=14 + STEP * index, w=BUTTON_W,
            h=BUTTON_H, states=button_states(), tooltip=tip),
        font(f"{name}_Font", name, face=TITLE_FACE, size=-14, color=TEXT, hover=ACCENT),
    ]
OBJECTS += [
    obj("Title_Version_Title", "TitleWnd_Back", "StaticString", x=1024 - 216, y=768 - 30, w=200, h=20,
        scripts={"Object.Left": "System.ScreenWidth-216", "Object.Top": "System.ScreenHeight-30"}),
    font("Title_Version_Font", "Title_Version_Title", face=BODY_FACE, size=-11, color=TEXT_SECONDARY, align=2),
    obj("Title_Startup_Mask", "TitleWnd_Back", "Frame", w=1024, h=768, scripts=FULL,
        states={"Mouse away": look(Picture("Title_Startup_Mask.png", (8, 8), "solid", colours=[0x05080E],
                                           alpha=160))}),
    obj("Title_Loading_Title", "Title_Startup_Mask", "StaticString", x=(1024 - 240) // 2, y=600, w=240, h=28,
        scripts=centred(240, "System.ScreenHeight-168")),
    font("Title_Loading_Font", "Title_Loading_Title", face=TITLE_FACE, size=-20, color=TEXT),
    obj("TitleWnd_Progress_Anim_Window", "Title_Startup_Mask", "BitstripAnimWindow", x=(1024 - 32) // 2, y=640, w=32,
        h=32, scripts=centred(32, "System.ScreenHeight-128")),
]
