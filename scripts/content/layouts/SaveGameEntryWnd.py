"""One row of the saved games' list: icon, name, campaign folder and time (CSaveGameWndEntry)."""
from layoutwriter import font, obj

from .common import BODY_FACE, TEXT, TEXT_SECONDARY, panel_look

PACKAGE = "SaveGameEntryWnd"
SCREEN = "CSaveGameWndEntry"
CUSTOM = []
REQUIRED = ["SaveGames_ListBox_Entry", "SaveGameTitle", "CampaignTitle", "TimeStampTitle", "SaveGames_Image_Logo"]
W, H = 560, 44

OBJECTS = [
    obj("SaveGames_ListBox_Entry", tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("SaveGames_Image_Logo", "SaveGames_ListBox_Entry", "PictureFrame", x=6, y=6, w=32, h=32),
    obj("SaveGameTitle", "SaveGames_ListBox_Entry", "StaticString", x=48, y=4, w=300, h=18),
    font("SaveGameTitle_Font", "SaveGameTitle", face=BODY_FACE, size=-12, color=TEXT, align=0),
    obj("CampaignTitle", "SaveGames_ListBox_Entry", "StaticString", x=360, y=4, w=W - 368, h=18),
    font("CampaignTitle_Font", "CampaignTitle", face=BODY_FACE, size=-11, color=TEXT_SECONDARY, align=2),
    obj("TimeStampTitle", "SaveGames_ListBox_Entry", "StaticString", x=48, y=24, w=W - 56, h=16),
    font("TimeStampTitle_Font", "TimeStampTitle", face=BODY_FACE, size=-10, color=TEXT_SECONDARY, align=0),
]
