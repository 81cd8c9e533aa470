"""One campaign in the campaign chooser: its title folded, and unfolded its four choices with a
marker on the chosen one (CCampaignListEntryWnd)."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import ACCENT, BODY_FACE, TEXT, TITLE_FACE, panel_look

PACKAGE = "CampaignListEntryWnd"
SCREEN = "CCampaignListEntryWnd"
CUSTOM = []
OPTIONS = ["RestartCampaign", "RestartMission", "ContinueMission", "LoadSaveGame"]
REQUIRED = ["Campaign_List_Entry", "OptionsFrame", "SelectedOption", "CampaignName"] + OPTIONS
W, H = 330, 36
OPTION_H = 26
OPEN_H = H + len(OPTIONS) * OPTION_H + 8

MARKER = look(Picture("CampaignOptionMarker.png", (14, 14), "solid", colours=[(0x48, 0xC6, 0xFF)]))

OBJECTS = [
    # The root holds the folded and the unfolded look; the row takes the size of one of them.
    obj("Campaign_Entry_Root", tag="Frame", w=W, h=OPEN_H),
    obj("Campaign_List_Entry", "Campaign_Entry_Root", "Frame", w=W, h=H,
        states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("OptionsFrame", "Campaign_Entry_Root", "Frame", w=W, h=OPEN_H,
        states={"Mouse away": panel_look(W, OPEN_H, inner=True)}),
    obj("CampaignName", "Campaign_Entry_Root", "StaticString", x=12, y=8, w=W - 24, h=22),
    font("CampaignName_Font", "CampaignName", face=TITLE_FACE, size=-14, color=TEXT, hover=ACCENT, align=0),
    obj("SelectedOption", "OptionsFrame", "Frame", x=14, y=H + 5, w=14, h=14, states={"Mouse away": MARKER}),
]
for row, name in enumerate(OPTIONS):
    OBJECTS += [
        obj(name, "OptionsFrame", "StaticString", x=36, y=H + row * OPTION_H, w=W - 48, h=OPTION_H - 2),
        font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, align=0),
    ]
