"""The opponents page: nine opponent slots, the available races, the chosen race's details, the
difficulty, the number of opponents, each opponent's relations and intelligence and the random
choices (COpponentWnd)."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import (ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, checkbox, label,
                     panel_look, spinner)

PACKAGE = "OpponentWnd"
SCREEN = "COpponentWnd"
CUSTOM = []
SLOTS = 9
REQUIRED = (["Opponent_Screen_Back", "Opponent_Hedder_Title", "Opponent_Game_Title", "Opponent_Avalible_Title",
             "Opponent_Selected_Title", "Opponent_Difficulty_Title", "Difficulty_Spinner_Back",
             "Opponent_Players_Title", "Player_Spinner_Back", "Relations_Relations_Title", "Relations_Spinner_Back",
             "Relations_Intel_Title", "Intel_Spinner_Back", "Opponets_Number_Rand_Title",
             "Opponets_Number_Rand_Checkbox", "Opponets_Difficulty_Rand_Title", "Opponets_Difficulty_Rand_Checkbox",
             "Opponent_Avalible_List", "Selected_Choose_back", "Selected_Choose_Title",
             "Selected_Choose_Description_Title", "Opponent_Selected_Civ_Picture", "Selected_Civ_Name_Title",
             "Civ_Discription_Text", "Civ_Bonus_Text", "Selected_Civ_Special_Title",
             "Selected_Civ_Special_Disctiption_Value", "Selected_Deselect_Button", "Selected_Edit_Button",
             "Avalible_New_Race_Button", "Opponent_Button_Back", "Opponent_Button_Next"]
            + [f"{stem}_{n}" for n in range(1, SLOTS + 1) for stem in
               ("Avalible_Race_Picture", "Avalible_Race_Back", "Opponent_Question", "Opponent_Race_BigX")])

FULL = {"Object.Width": "System.ScreenWidth", "Object.Height": "System.ScreenHeight"}
W, H = 944, 620


def centred(w, top):
    return {"Object.Left": f"System.ScreenWidth/2-{w // 2}", "Object.Top": top}


def small_button(name, parent, x, y, w, key_tip):
    return [obj(name, parent, "Button", x=x, y=y, w=w, h=28, states=button_states(), tooltip=key_tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


OBJECTS = [
    obj("Opponent_Screen_Back", tag="Frame", w=1024, h=768, scripts=FULL,
        states={"Mouse away": look(Picture("Setup_Back.png", (512, 384), "backdrop"))}),
    obj("Opponent_Hedder_Title", "Opponent_Screen_Back", "StaticString", x=0, y=16, w=1024, h=36,
        scripts={"Object.Width": "System.ScreenWidth"}),
    font("Opponent_Hedder_Font", "Opponent_Hedder_Title", face=TITLE_FACE, size=-24, color=TEXT),
    obj("Opponent_Panel", "Opponent_Screen_Back", "Frame", x=40, y=60, w=W, h=H,
        scripts=centred(W, "System.ScreenHeight/2-324"), states={"Mouse away": panel_look(W, H)}),
    # Game settings, top left.
    *label("Opponent_Game_Title", "Opponent_Panel", 16, 12, 280, 22, size=-14, colour=ACCENT, face=TITLE_FACE),
    *label("Opponent_Difficulty_Title", "Opponent_Panel", 16, 44, 120, 20),
    *spinner("Difficulty_Spinner_Back", "Opponent_Panel", 140, 42, 170),
    *label("Opponent_Players_Title", "Opponent_Panel", 16, 76, 120, 20),
    *spinner("Player_Spinner_Back", "Opponent_Panel", 140, 74, 170),
    checkbox("Opponets_Number_Rand_Checkbox", "Opponent_Panel", 16, 110),
    *label("Opponets_Number_Rand_Title", "Opponent_Panel", 42, 110, 260, 20),
    checkbox("Opponets_Difficulty_Rand_Checkbox", "Opponent_Panel", 16, 136),
    *label("Opponets_Difficulty_Rand_Title", "Opponent_Panel", 42, 136, 260, 20),
    # The opponents chosen, top right.
    *label("Opponent_Selected_Title", "Opponent_Panel", 330, 12, 300, 22, size=-14, colour=ACCENT, face=TITLE_FACE),
]
for n in range(1, SLOTS + 1):
    x = 330 + (n - 1) * 66
    OBJECTS += [
        obj(f"Avalible_Race_Back_{n}", "Opponent_Panel", "Button", x=x, y=42, w=62, h=74, states=button_states(74)),
        obj(f"Avalible_Race_Picture_{n}", f"Avalible_Race_Back_{n}", "PictureFrame", x=3, y=8, w=56, h=56),
        obj(f"Opponent_Question_{n}", f"Avalible_Race_Back_{n}", "Frame", x=15, y=20, w=32, h=32,
            states={"Mouse away": look(Picture("Opponent_Question.png", (32, 32), "icon", colours=[ACCENT],
                                               symbol="diamond"))}),
        obj(f"Opponent_Race_BigX_{n}", f"Avalible_Race_Back_{n}", "Frame", x=15, y=20, w=32, h=32,
            states={"Mouse away": look(Picture("Opponent_BigX.png", (32, 32), "icon", colours=[0xE5534B],
                                               symbol="cross"))}),
    ]
OBJECTS += [
    *label("Relations_Relations_Title", "Opponent_Panel", 330, 130, 110, 20),
    *spinner("Relations_Spinner_Back", "Opponent_Panel", 440, 128, 170),
    *label("Relations_Intel_Title", "Opponent_Panel", 630, 130, 110, 20),
    *spinner("Intel_Spinner_Back", "Opponent_Panel", 740, 128, 180),
    # The available races, bottom left.
    *label("Opponent_Avalible_Title", "Opponent_Panel", 16, 176, 280, 22, size=-14, colour=ACCENT, face=TITLE_FACE),
    obj("Opponent_Avalible_List", "Opponent_Panel", "CustomListBox", x=16, y=204, w=300, h=360,
        states={"Mouse away": panel_look(300, 360, inner=True)}),
    *small_button("Avalible_New_Race_Button", "Opponent_Panel", 16, 576, 140, "Designs a new race for an opponent."),
    # The chosen race, bottom right.
    obj("Opponent_Selected_Civ_Picture", "Opponent_Panel", "PictureFrame", x=330, y=176, w=160, h=160),
    *label("Selected_Civ_Name_Title", "Opponent_Panel", 506, 176, 420, 26, size=-16, face=TITLE_FACE),
    obj("Civ_Discription_Text", "Opponent_Panel", "FormattedText", x=506, y=208, w=420, h=128),
    font("Civ_Discription_Font", "Civ_Discription_Text", face=BODY_FACE, size=-11, color=TEXT, align=0),
    obj("Civ_Bonus_Text", "Opponent_Panel", "FormattedText", x=330, y=350, w=596, h=120),
    font("Civ_Bonus_Font", "Civ_Bonus_Text", face=BODY_FACE, size=-11, color=TEXT_SECONDARY, align=0),
    *label("Selected_Civ_Special_Title", "Opponent_Panel", 330, 480, 180, 20, colour=ACCENT),
    *label("Selected_Civ_Special_Disctiption_Value", "Opponent_Panel", 510, 480, 300, 20),
    *small_button("Selected_Deselect_Button", "Opponent_Panel", 330, 576, 140, "Adds or removes this opponent."),
    *small_button("Selected_Edit_Button", "Opponent_Panel", 480, 576, 140, "Changes this opponent's race."),
    # Shown over the details while no race is chosen.
    obj("Selected_Choose_back", "Opponent_Panel", "Frame", x=330, y=176, w=596, h=384,
        states={"Mouse away": panel_look(596, 384, inner=True)}),
    *label("Selected_Choose_Title", "Selected_Choose_back", 16, 140, 564, 28, size=-16, align=1, face=TITLE_FACE),
    *label("Selected_Choose_Description_Title", "Selected_Choose_back", 16, 176, 564, 40, colour=TEXT_SECONDARY,
           align=1),
    obj("Opponent_Button_Back", "Opponent_Screen_Back", "Button", x=40, y=768 - 56, w=160, h=28,
        states=button_states(), scripts={"Object.Top": "System.ScreenHeight-56"}, tooltip="Returns to the race."),
    font("Opponent_Button_Back_Font", "Opponent_Button_Back", face=TITLE_FACE, size=-14, color=TEXT, hover=ACCENT),
    obj("Opponent_Button_Next", "Opponent_Screen_Back", "Button", x=1024 - 200, y=768 - 56, w=160, h=28,
        states=button_states(), scripts={"Object.Left": "System.ScreenWidth-200", "Object.Top": "System.ScreenHeight-56"},
        tooltip="Starts the game."),
    font("Opponent_Button_Next_Font", "Opponent_Button_Next", face=TITLE_FACE, size=-14, color=TEXT, hover=ACCENT),
]
