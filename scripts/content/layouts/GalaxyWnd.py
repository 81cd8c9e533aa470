"""The galaxy setup page: size, density, anomalies, habitable planets, technology rate, stars,
planets, asteroid fields and minor races on spinners, the custom map and scenario choices, the
victory conditions and the game options (CGalaxyWnd)."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import (ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, checkbox, combo, label,
                     panel_look, spinner)

PACKAGE = "GalaxyWnd"
SCREEN = "CGalaxyWnd"
CUSTOM = ["Bink"]

# (label, spinner, icon or None)
SETTINGS = [
    ("Galaxcy_Size_Title", "Size_Spinner_Back", None),
    ("Clusters_Title", "Clusters_Spinner_Back", "Clusters_Icon"),
    ("Anomalies_Title", "Anomalies_Spinner_Back", "Anomalies_Icon"),
    ("Habitable_Title", "Habitable_Spinner_Back", "Habitable_Icon"),
    ("Tech_Title", "Galaxy_Tech_Back", "Tech_Icon"),
    ("Stars_Title", "Stars_Spinner_Back", "Stars_Icon"),
    ("Planets_Title", "Planets_Spinner_Back", "Planets_Icon"),
    ("Asteroids_Title", "Asteroids_Spinner_Back", "Asteroids_Icon"),
    ("Minor_Title", "Minor_Spinner_Back", "Minor_Icon"),
]
VICTORIES = [("Scenaro_Research_Checkbox", "Scenaro_Research_Title"),
             ("Scenaro_Population_Checkbox", "Scenaro_Population_Title"),
             ("Scenaro_Colture_Checkbox", "Scenaro_Colture_Title"),
             ("Scenaro_Ascention_Checkbox", "Scenaro_Ascention_Title")]
OPTIONS = [("Scenario_Game_Options_1_Checkbox", "Scenario_Game_Options_1_Title"),
           ("Scenario_Game_Options_2_Checkbox", "Scenario_Game_Options_2_Title"),
           ("Scenario_Game_Options_3_Checkbox", "Scenario_Game_Options_3_Title"),
           ("Scenario_Game_Options_3_Checkbox2", "Scenario_Game_Options_3_Title2"),
           ("Scenaro_Surender_Checkbox", "Scenaro_Surender_Title"),
           ("Scenario_Game_Options_5_Checkbox", "Scenario_Game_Options_5_Title")]
REQUIRED = (["Next", "Back", "Galaxy_Title", "Galaxy_Back", "Size_PictureFrame", "Galaxcy_Settings_Title",
             "Scenario_Title", "Galaxy_Custom_Title", "Scenaro_Victory_Title", "Scenaro_Victory_Title2",
             "Scenaro_MoreDetails_FText", "Scenaro_Details_FormattedText", "Scenario_Details_Button",
             "Galaxy_Custom_Combo_Back", "Scenario_Combo_Container"]
            + [n for row in SETTINGS for n in row if n] + [n for pair in VICTORIES + OPTIONS for n in pair])

FULL = {"Object.Width": "System.ScreenWidth", "Object.Height": "System.ScreenHeight"}
PANEL_W, PANEL_H = 460, 590
LEFT_X, RIGHT_X, PANEL_Y = 40, 524, 70


def centred_panel(x):
    left = f"System.ScreenWidth/2-{512 - x}" if x < 512 else f"System.ScreenWidth/2+{x - 512}"
    return {"Object.Left": left, "Object.Top": f"System.ScreenHeight/2-{384 - PANEL_Y}"}


OBJECTS = [
    obj("Galaxy_Back", tag="Frame", w=1024, h=768, scripts=FULL,
        states={"Mouse away": look(Picture("Setup_Back.png", (512, 384), "backdrop"))}),
    obj("Galaxy_Title", "Galaxy_Back", "StaticString", x=0, y=20, w=1024, h=36, scripts={"Object.Width": "System.ScreenWidth"}),
    font("Galaxy_Title_Font", "Galaxy_Title", face=TITLE_FACE, size=-24, color=TEXT),
    obj("Galaxy_Settings_Panel", "Galaxy_Back", "Frame", x=LEFT_X, y=PANEL_Y, w=PANEL_W, h=PANEL_H,
        scripts=centred_panel(LEFT_X), states={"Mouse away": panel_look(PANEL_W, PANEL_H)}),
    *label("Galaxcy_Settings_Title", "Galaxy_Settings_Panel", 16, 10, PANEL_W - 32, 24, size=-16, colour=ACCENT,
           face=TITLE_FACE),
    obj("Size_PictureFrame", "Galaxy_Settings_Panel", "Bink", x=(PANEL_W - 200) // 2, y=40, w=200, h=150),
]
for index, (title, spin, icon) in enumerate(SETTINGS):
    y = 204 + index * 40
    OBJECTS += label(title, "Galaxy_Settings_Panel", 16, y + 2, 170, 20)
    if icon:
        OBJECTS.append(obj(icon, "Galaxy_Settings_Panel", "PictureFrame", x=190, y=y - 2, w=28, h=28))
    OBJECTS += spinner(spin, "Galaxy_Settings_Panel", 226, y, 216)

OBJECTS += [
    obj("Galaxy_Scenario_Panel", "Galaxy_Back", "Frame", x=RIGHT_X, y=PANEL_Y, w=PANEL_W, h=PANEL_H,
        scripts=centred_panel(RIGHT_X), states={"Mouse away": panel_look(PANEL_W, PANEL_H)}),
    *label("Galaxy_Custom_Title", "Galaxy_Scenario_Panel", 16, 12, 130, 20),
    *label("Scenario_Title", "Galaxy_Scenario_Panel", 16, 46, 130, 20),
    obj("Scenaro_Details_FormattedText", "Galaxy_Scenario_Panel", "FormattedText", x=16, y=80, w=PANEL_W - 32, h=90),
    font("Scenaro_Details_Font", "Scenaro_Details_FormattedText", face=BODY_FACE, size=-11, color=TEXT_SECONDARY,
         align=0),
    *label("Scenaro_Victory_Title", "Galaxy_Scenario_Panel", 16, 180, PANEL_W - 32, 22, size=-14, colour=ACCENT,
           face=TITLE_FACE),
]
for index, (box, title) in enumerate(VICTORIES):
    x, y = 16 + (index % 2) * 220, 208 + (index // 2) * 28
    OBJECTS += [checkbox(box, "Galaxy_Scenario_Panel", x, y)] + label(title, "Galaxy_Scenario_Panel", x + 26, y, 190)
OBJECTS += [
    obj("Scenaro_MoreDetails_FText", "Galaxy_Scenario_Panel", "FormattedText", x=16, y=268, w=PANEL_W - 32, h=110),
    font("Scenaro_MoreDetails_Font", "Scenaro_MoreDetails_FText", face=BODY_FACE, size=-11, color=TEXT_SECONDARY,
         align=0),
    *label("Scenaro_Victory_Title2", "Galaxy_Scenario_Panel", 16, 388, PANEL_W - 32, 22, size=-14, colour=ACCENT,
           face=TITLE_FACE),
]
for index, (box, title) in enumerate(OPTIONS):
    x, y = 16 + (index % 2) * 220, 416 + (index // 2) * 28
    OBJECTS += [checkbox(box, "Galaxy_Scenario_Panel", x, y)] + label(title, "Galaxy_Scenario_Panel", x + 26, y, 190)
OBJECTS += [
    obj("Scenario_Details_Button", "Galaxy_Scenario_Panel", "Button", x=PANEL_W - 16 - 90, y=PANEL_H - 44, w=90,
        h=28, states=button_states(), tooltip="Shows the scenarios and the victories they allow."),
    font("Scenario_Details_Button_Font", "Scenario_Details_Button", face=BODY_FACE, size=-12, color=TEXT,
         hover=ACCENT, bold=True),
    # The combo boxes come last so that their open lists draw over the rows below them.
    *combo("Scenario_Combo_Container", "Galaxy_Scenario_Panel", 150, 44, PANEL_W - 166,
           tip="A scenario sets the galaxy and the rules of the game."),
    *combo("Galaxy_Custom_Combo_Back", "Galaxy_Scenario_Panel", 150, 10, PANEL_W - 166,
           tip="A map made with the map editor instead of a generated galaxy."),
    obj("Back", "Galaxy_Back", "Button", x=40, y=768 - 56, w=160, h=28, states=button_states(),
        scripts={"Object.Top": "System.ScreenHeight-56"}, tooltip="Returns to the title screen."),
    font("Back_Font", "Back", face=TITLE_FACE, size=-14, color=TEXT, hover=ACCENT),
    obj("Next", "Galaxy_Back", "Button", x=1024 - 200, y=768 - 56, w=160, h=28, states=button_states(),
        scripts={"Object.Left": "System.ScreenWidth-200", "Object.Top": "System.ScreenHeight-56"},
        tooltip="Creates the galaxy and goes on to the choice of race."),
    font("Next_Font", "Next", face=TITLE_FACE, size=-14, color=TEXT, hover=ACCENT),
]
