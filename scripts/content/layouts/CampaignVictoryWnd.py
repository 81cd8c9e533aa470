"""The victory page of a campaign game: the mission's title, text and picture, its objectives and the
player's progress towards winning it (CCampaignVictoryWnd)."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, dialog_panel_look, label, panel_look

PACKAGE = "CampaignVictoryWnd"
SCREEN = "CCampaignVictoryWnd"
CUSTOM = []
REQUIRED = ["Campaign_Objectives_List", "Campaign_Picture", "Campaign_Discription_Text", "Campaign_Name_Title",
            "Campaign_Victory_Title", "Campaign_Victory_Value", "Victory_Desplay_Title", "Campaign_Status_Title"]
W, H = 760, 520
LEFT_W = 340
RIGHT_X = LEFT_W + 32
RIGHT_W = W - RIGHT_X - 16

OBJECTS = [
    obj("Campaign_Victory_Back", tag="Frame", w=W, h=H, states={"Mouse away": dialog_panel_look(W, H)}),
    obj("Victory_Desplay_Title", "Campaign_Victory_Back", "StaticString", x=16, y=10, w=W - 32, h=28),
    font("Victory_Desplay_Title_Font", "Victory_Desplay_Title", face=TITLE_FACE, size=-18, color=TEXT, align=0),
    obj("Campaign_Picture", "Campaign_Victory_Back", "PictureFrame", x=16, y=48, w=LEFT_W, h=190),
    obj("Campaign_Name_Title", "Campaign_Victory_Back", "StaticString", x=16, y=248, w=LEFT_W, h=26),
    font("Campaign_Name_Title_Font", "Campaign_Name_Title", face=TITLE_FACE, size=-15, color=ACCENT, align=0),
    obj("Campaign_Discription_Text", "Campaign_Victory_Back", "FormattedText", x=16, y=280, w=LEFT_W, h=220),
    font("Campaign_Discription_Font", "Campaign_Discription_Text", face=BODY_FACE, size=-12, color=TEXT, align=0),
    *label("Campaign_Status_Title", "Campaign_Victory_Back", RIGHT_X, 48, RIGHT_W, 22, size=-14, colour=ACCENT,
           face=TITLE_FACE),
    obj("Campaign_Objectives_List", "Campaign_Victory_Back", "CustomListBox", x=RIGHT_X, y=76, w=RIGHT_W, h=300,
        states={"Mouse away": panel_look(RIGHT_W, 300, inner=True)}),
    *label("Campaign_Victory_Title", "Campaign_Victory_Back", RIGHT_X, 396, 200, 26, size=-14,
           colour=TEXT_SECONDARY),
    *label("Campaign_Victory_Value", "Campaign_Victory_Back", RIGHT_X + 200, 390, RIGHT_W - 200, 36, size=-24,
           colour=ACCENT, face=TITLE_FACE, align=2),
]
