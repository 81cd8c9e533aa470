"""The ranking screen: the account's characters in a choice box, the chosen one's statistics,
portrait, empire and medals, and the buttons that play, refresh, add a character, manage the
account or go back (CLarkmoorWnd)."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, combo, label, panel_look

PACKAGE = "LarkmoorWnd"
SCREEN = "CLarkmoorWnd"
CUSTOM = []
CHARACTER = ["Name", "Score", "Rank", "Games", "Morality", "Difficulty"]
EMPIRE = [("Larkmoor_Empire_Empire_Title", "Larkmoor_Empire_Empire_Value"),
          ("Larkmoor_Empire_Rank", "Larkmoor_Empire_Rank_Value"),
          ("Larkmoor_Empire_Control_Title", "Larkmoor_Empire_Control_Value"),
          ("Larkmoor_Empire_Website_Title", "Larkmoor_Empire_Website_Value")]
BUTTONS = ["Larkmoor_Play_Button", "Larkmoor_Back_Button", "Larkmoor_Change_Button", "Larkmoor_Manage_Button",
           "Larkmoor_Refresh_Button"]
REQUIRED = ["Larkmoor_Screen_Back", "Larkmoor_Screen_Title", "Larkmoor_Character_Title",
            "Larkmoor_Character_Race_Title", "Larkmoor_Empire_Title", "Larkmoor_Medals_Title",
            "Larkmoor_Character_Logo", "Larkmoor_Empire_Logo", "Larkmoor_Combo_Container",
            "Larkmoor_Medals_ListBox_Back", *BUTTONS,
            *[f"Larkmoor_Character_{n}_Title" for n in CHARACTER], *[f"Larkmoor_Character_{n}_Value" for n in CHARACTER],
            *[t for t, _ in EMPIRE], *[v for _, v in EMPIRE]]

FULL = {"Object.Width": "System.ScreenWidth", "Object.Height": "System.ScreenHeight"}
W, H = 944, 620
COLUMN_W = 290


def button(name, x, tip):
    return [obj(name, "Larkmoor_Panel", "Button", x=x, y=H - 44, w=160, h=28, states=button_states(), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


def section(name, x):
    return label(name, "Larkmoor_Panel", x, 16, COLUMN_W, 28, size=-16, colour=ACCENT, face=TITLE_FACE)


OBJECTS = [
    obj("Larkmoor_Screen_Back", tag="Frame", w=1024, h=768, scripts=FULL,
        states={"Mouse away": look(Picture("Setup_Back.png", (512, 384), "backdrop"))}),
    obj("Larkmoor_Screen_Title", "Larkmoor_Screen_Back", "StaticString", x=0, y=16, w=1024, h=36,
        scripts={"Object.Width": "System.ScreenWidth"}),
    font("Larkmoor_Screen_Title_Font", "Larkmoor_Screen_Title", face=TITLE_FACE, size=-24, color=TEXT),
    obj("Larkmoor_Panel", "Larkmoor_Screen_Back", "Frame", x=40, y=74, w=W, h=H,
        scripts={"Object.Left": f"System.ScreenWidth/2-{W // 2}", "Object.Top": "System.ScreenHeight/2-310"},
        states={"Mouse away": panel_look(W, H)}),
    # The character: choice, portrait and statistics.
    *section("Larkmoor_Character_Title", 16),
    *label("Larkmoor_Character_Race_Title", "Larkmoor_Panel", 16, 54, 90, 24, size=-12, colour=TEXT_SECONDARY),
    *combo("Larkmoor_Combo_Container", "Larkmoor_Panel", 110, 52, COLUMN_W - 94, rows=6,
           tip="The character to play with."),
    obj("Larkmoor_Character_Logo", "Larkmoor_Panel", "PictureFrame", x=16, y=90, w=96, h=96),
]
for row, name in enumerate(CHARACTER):
    y = 200 + row * 30
    OBJECTS += [*label(f"Larkmoor_Character_{name}_Title", "Larkmoor_Panel", 16, y, 150, 24, size=-12,
                       colour=TEXT_SECONDARY),
                *label(f"Larkmoor_Character_{name}_Value", "Larkmoor_Panel", 170, y, COLUMN_W - 154, 24, size=-12)]
EMPIRE_X = 16 + COLUMN_W + 24
OBJECTS += [*section("Larkmoor_Empire_Title", EMPIRE_X),
            obj("Larkmoor_Empire_Logo", "Larkmoor_Panel", "PictureFrame", x=EMPIRE_X, y=54, w=96, h=96)]
for row, (title, value) in enumerate(EMPIRE):
    y = 170 + row * 30
    OBJECTS += [*label(title, "Larkmoor_Panel", EMPIRE_X, y, 120, 24, size=-12, colour=TEXT_SECONDARY),
                *label(value, "Larkmoor_Panel", EMPIRE_X + 124, y, COLUMN_W - 124, 24, size=-12)]
MEDALS_X = EMPIRE_X + COLUMN_W + 24
OBJECTS += [
    *section("Larkmoor_Medals_Title", MEDALS_X),
    obj("Larkmoor_Medals_ListBox_Back", "Larkmoor_Panel", "CustomListBox", x=MEDALS_X, y=54, w=W - MEDALS_X - 16,
        h=H - 120, states={"Mouse away": panel_look(W - MEDALS_X - 16, H - 120, inner=True)}),
    *button("Larkmoor_Back_Button", 16, "Goes back to the title screen."),
    *button("Larkmoor_Refresh_Button", 16 + 176, "Downloads the account's characters again."),
    *button("Larkmoor_Change_Button", 16 + 2 * 176, "Opens the page where a character is added."),
    *button("Larkmoor_Manage_Button", 16 + 3 * 176, "Opens the account's page."),
    *button("Larkmoor_Play_Button", W - 16 - 160, "Starts a game with this character."),
]
