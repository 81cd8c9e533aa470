"""The planet details screen: the planet's name and class, its ten statistics with their ranks
among the player's planets and the galaxy's, the starbase and mining base bonuses, the percentage
bonuses, the word on the street and the description, with the planet's preview, and the buttons
to step, go back, rename, destroy, open the governor and make the capital (CPlanetDetailsWnd)."""
from layoutwriter import font, obj

from .common import (ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, dialog_panel_look, label,
                     panel_look)

PACKAGE = "PlanetDetailsWnd"
SCREEN = "CPlanetDetailsWnd"
CUSTOM = ["SceneViewWindow"]
BUTTONS = ["Planet_Details_Previous_Button", "Planet_Details_Next_Button", "Planet_Details_Done_Button",
           "Planet_Details_Back_Button", "Planet_Details_Homeworld_Button", "Planet_Details_Rename_Button",
           "Planet_Details_Destroy_Button", "Planet_Details_Gov_Button", "Planet_Details_Stat_Name_Button",
           "Planet_Details_CivRank_Button", "Planet_Details_GalRank_Button"]
TITLES = ["Planet_Details_Manager_Title", "Planet_Details_Stats_Title", "Planet_Details_Starbase_Title",
          "Planet_Details_Events_Title", "Planet_Details_Word_Title", "Planet_Details_Discription_Title"]
TEXTS = ["Planet_Details_Starbase_Text", "Planet_Details_Events_Text", "Planet_Details_Word_Text",
         "Planet_Details_Discription_Text"]
REQUIRED = (["Planet_Details_Screen_Background", "Planet_Details_Screen_Title", "Planet_Details_Class_Title",
             "Planet_Details_Stats_ListBox", "Planet_Details_Model_Window"] + BUTTONS + TITLES + TEXTS)
W, H = 1024, 768
LEFT_W = 560


def button(name, x, y, w, tip, h=28):
    return [obj(name, "Planet_Details_Screen_Background", "Button", x=x, y=y, w=w, h=h, states=button_states(h),
                tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


def text_panel(title, text, x, y, w, h):
    return [*label(title, "Planet_Details_Screen_Background", x, y, w, 18, colour=TEXT_SECONDARY),
            obj(f"{text}_Back", "Planet_Details_Screen_Background", "Frame", x=x, y=y + 20, w=w, h=h,
                states={"Mouse away": panel_look(w, h, inner=True)}),
            obj(text, f"{text}_Back", "FormattedText", x=8, y=6, w=w - 16, h=h - 12),
            font(f"{text}_Font", text, face=BODY_FACE, size=-11, color=TEXT, align=0)]


OBJECTS = [
    obj("Planet_Details_Screen_Background", tag="Frame", w=W, h=H, states={"Mouse away": dialog_panel_look(W, H)}),
    *label("Planet_Details_Manager_Title", "Planet_Details_Screen_Background", 16, 10, LEFT_W, 18,
           colour=TEXT_SECONDARY),
    obj("Planet_Details_Screen_Title", "Planet_Details_Screen_Background", "StaticString", x=16, y=28, w=LEFT_W, h=30),
    font("Planet_Details_Screen_Title_Font", "Planet_Details_Screen_Title", face=TITLE_FACE, size=-22, color=TEXT,
         align=0),
    *label("Planet_Details_Class_Title", "Planet_Details_Screen_Background", 16, 60, LEFT_W, 18,
           colour=TEXT_SECONDARY),
    *label("Planet_Details_Stats_Title", "Planet_Details_Screen_Background", 16, 90, LEFT_W, 18,
           colour=TEXT_SECONDARY),
    *button("Planet_Details_Stat_Name_Button", 16, 110, 240, "Sorts the figures by name.", h=24),
    *button("Planet_Details_CivRank_Button", 16 + 248, 110, 148, "Sorts by rank among your planets.", h=24),
    *button("Planet_Details_GalRank_Button", 16 + 404, 110, 156, "Sorts by rank in the galaxy.", h=24),
    obj("Planet_Details_Stats_ListBox", "Planet_Details_Screen_Background", "CustomListBox", x=16, y=140, w=LEFT_W,
        h=300, states={"Mouse away": panel_look(LEFT_W, 300, inner=True)}),
    *text_panel("Planet_Details_Discription_Title", "Planet_Details_Discription_Text", 16, 452, LEFT_W, 204),
    obj("Planet_Details_Model_Back", "Planet_Details_Screen_Background", "Frame", x=LEFT_W + 32, y=28,
        w=W - LEFT_W - 48, h=230, states={"Mouse away": panel_look(W - LEFT_W - 48, 230, inner=True)}),
    obj("Planet_Details_Model_Window", "Planet_Details_Model_Back", "SceneViewWindow", x=2, y=2, w=W - LEFT_W - 52,
        h=226),
    *text_panel("Planet_Details_Starbase_Title", "Planet_Details_Starbase_Text", LEFT_W + 32, 268, W - LEFT_W - 48,
                110),
    *text_panel("Planet_Details_Events_Title", "Planet_Details_Events_Text", LEFT_W + 32, 404, W - LEFT_W - 48, 130),
    *text_panel("Planet_Details_Word_Title", "Planet_Details_Word_Text", LEFT_W + 32, 560, W - LEFT_W - 48, 96),
    *button("Planet_Details_Previous_Button", 16, 684, 120, "The previous planet of this empire."),
    *button("Planet_Details_Next_Button", 16 + 128, 684, 120, "The next planet of this empire."),
    *button("Planet_Details_Rename_Button", 16 + 256, 684, 120, "Gives the planet a new name."),
    *button("Planet_Details_Homeworld_Button", 16 + 384, 684, 176, "Makes this planet the capital."),
    *button("Planet_Details_Gov_Button", LEFT_W + 32, 684, 120, "The governor of this planet."),
    *button("Planet_Details_Destroy_Button", LEFT_W + 160, 684, 120, "Destroys the colony."),
    *button("Planet_Details_Back_Button", W - 16 - 2 * 128 + 8, 728, 120, "Back to the colony management screen."),
    *button("Planet_Details_Done_Button", W - 16 - 120, 728, 120, "Back to the map."),
]
