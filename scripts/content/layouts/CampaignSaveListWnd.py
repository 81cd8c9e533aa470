"""The saved games of one campaign: their list, the chosen save's name and the Cancel and Continue
buttons (CCampaignSaveListWnd). The screen takes its frame's size and place; the frame is centred."""
from layoutwriter import font, obj

from .common import (ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, dialog_panel_look,
                     entry_field, panel_look)

PACKAGE = "CampaignSaveListWnd"
SCREEN = "CCampaignSaveListWnd"
CUSTOM = []
REQUIRED = ["SaveGames_Window", "SaveGames_Window_Title", "SaveGames_SaveGames_Tab_Title2", "SaveGames_Button_Save",
            "SaveGames_Done_Button", "SaveGames_ListBox_Back", "SaveGames_SaveGames_Tab_Title"]
W, H = 600, 520


def button(name, x, tip):
    return [obj(name, "SaveGames_Window", "Button", x=x, y=H - 44, w=126, h=28, states=button_states(), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


OBJECTS = [
    obj("SaveGames_Window", tag="Frame", x=(1024 - W) // 2, y=(768 - H) // 2, w=W, h=H,
        states={"Mouse away": dialog_panel_look(W, H)},
        scripts={"Object.Left": f"System.ScreenWidth/2-{W // 2}", "Object.Top": f"System.ScreenHeight/2-{H // 2}"}),
    obj("SaveGames_Window_Title", "SaveGames_Window", "StaticString", x=16, y=10, w=W - 32, h=28),
    font("SaveGames_Window_Title_Font", "SaveGames_Window_Title", face=TITLE_FACE, size=-18, color=TEXT, align=0),
    obj("SaveGames_ListBox_Back", "SaveGames_Window", "CustomListBox", x=16, y=46, w=W - 32, h=H - 46 - 116,
        states={"Mouse away": panel_look(W - 32, H - 46 - 116, inner=True)}),
    obj("SaveGames_SaveGames_Tab_Title2", "SaveGames_Window", "StaticString", x=16, y=H - 108, w=W - 32, h=20),
    font("SaveGames_Prompt_Font", "SaveGames_SaveGames_Tab_Title2", face=BODY_FACE, size=-11, color=TEXT_SECONDARY,
         align=0),
    *entry_field("SaveGames_SaveGames_Tab_Title", "SaveGames_Window", 16, H - 84, W - 32, 26, 64),
    font("SaveGames_Name_Font", "SaveGames_SaveGames_Tab_Title", face=BODY_FACE, size=-12, color=TEXT, align=0, x=4),
    *button("SaveGames_Button_Save", 16, "Goes back to the campaigns."),
    *button("SaveGames_Done_Button", W - 16 - 126, "Loads the chosen saved game and goes on with the campaign."),
]
