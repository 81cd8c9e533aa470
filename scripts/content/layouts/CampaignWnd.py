"""The campaign chooser: the campaigns in a list whose rows fold open to their four choices, and the
chosen campaign's picture, prologue, title and current mission (CCampaignWnd)."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, label, panel_look

PACKAGE = "CampaignWnd"
SCREEN = "CCampaignWnd"
CUSTOM = []
REQUIRED = ["Campaign_Screen_Back", "Campaign_Title", "Campaign_Select_Title", "Campaign_Back_Button",
            "Campaign_Play_Button", "Campaign_List", "Campaign_Picture", "Campaign_Discription_Text",
            "Campaign_Name_Title", "Campaign_Status_Title", "Campaign_Status_Value"]

FULL = {"Object.Width": "System.ScreenWidth", "Object.Height": "System.ScreenHeight"}
W, H = 944, 620
LIST_W = 340
DETAIL_X = LIST_W + 40
DETAIL_W = W - DETAIL_X - 16


def button(name, x, tip):
    return [obj(name, "Campaign_Panel", "Button", x=x, y=H - 44, w=150, h=28, states=button_states(), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


OBJECTS = [
    obj("Campaign_Screen_Back", tag="Frame", w=1024, h=768, scripts=FULL,
        states={"Mouse away": look(Picture("Setup_Back.png", (512, 384), "backdrop"))}),
    obj("Campaign_Title", "Campaign_Screen_Back", "StaticString", x=0, y=16, w=1024, h=36,
        scripts={"Object.Width": "System.ScreenWidth"}),
    font("Campaign_Title_Font", "Campaign_Title", face=TITLE_FACE, size=-24, color=TEXT),
    obj("Campaign_Panel", "Campaign_Screen_Back", "Frame", x=40, y=74, w=W, h=H,
        scripts={"Object.Left": f"System.ScreenWidth/2-{W // 2}", "Object.Top": "System.ScreenHeight/2-310"},
        states={"Mouse away": panel_look(W, H)}),
    *label("Campaign_Select_Title", "Campaign_Panel", 16, 12, LIST_W, 22, size=-14, colour=ACCENT, face=TITLE_FACE),
    obj("Campaign_List", "Campaign_Panel", "CustomListBox", x=16, y=42, w=LIST_W, h=H - 100,
        states={"Mouse away": panel_look(LIST_W, H - 100, inner=True)}),
    obj("Campaign_Picture", "Campaign_Panel", "PictureFrame", x=DETAIL_X, y=16, w=DETAIL_W, h=260),
    obj("Campaign_Name_Title", "Campaign_Panel", "StaticString", x=DETAIL_X, y=288, w=DETAIL_W, h=28),
    font("Campaign_Name_Title_Font", "Campaign_Name_Title", face=TITLE_FACE, size=-18, color=ACCENT, align=0),
    obj("Campaign_Discription_Text", "Campaign_Panel", "FormattedText", x=DETAIL_X, y=322, w=DETAIL_W, h=170),
    font("Campaign_Discription_Font", "Campaign_Discription_Text", face=BODY_FACE, size=-12, color=TEXT, align=0),
    *label("Campaign_Status_Title", "Campaign_Panel", DETAIL_X, 504, 150, 22, size=-12, colour=TEXT_SECONDARY),
    *label("Campaign_Status_Value", "Campaign_Panel", DETAIL_X + 150, 504, DETAIL_W - 150, 22, size=-12),
    *button("Campaign_Back_Button", 16, "Goes back to the title screen."),
    *button("Campaign_Play_Button", W - 16 - 150, "Plays the chosen campaign with the chosen option."),
]
