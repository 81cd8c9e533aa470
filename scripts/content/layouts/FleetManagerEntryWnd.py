"""One ship row of the fleet manager's two lists: its picture, name, fleet and logistics
(CFleetManagerEntryWnd)."""
from layoutwriter import font, obj

from .common import BODY_FACE, TEXT, TEXT_SECONDARY, panel_look

PACKAGE = "FleetManagerEntryWnd"
SCREEN = "CFleetManagerEntryWnd"
CUSTOM = []
REQUIRED = ["FleetMan_Entry_Back", "FleetMan_Entry_Picture", "FleetMan_Entry_Name_Title",
            "FleetMan_Entry_Stats_Title", "FleetMan_Entry_Logistic_Title"]
W, H = 280, 40

OBJECTS = [
    obj("FleetMan_Entry_Back", tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("FleetMan_Entry_Picture", "FleetMan_Entry_Back", "PictureFrame", x=4, y=4, w=32, h=32),
    obj("FleetMan_Entry_Name_Title", "FleetMan_Entry_Back", "StaticString", x=42, y=3, w=190, h=18),
    font("FleetMan_Entry_Name_Title_Font", "FleetMan_Entry_Name_Title", face=BODY_FACE, size=-12, color=TEXT,
         align=0),
    obj("FleetMan_Entry_Stats_Title", "FleetMan_Entry_Back", "StaticString", x=42, y=21, w=190, h=16),
    font("FleetMan_Entry_Stats_Title_Font", "FleetMan_Entry_Stats_Title", face=BODY_FACE, size=-10,
         color=TEXT_SECONDARY, align=0),
    obj("FleetMan_Entry_Logistic_Title", "FleetMan_Entry_Back", "StaticString", x=W - 44, y=10, w=38, h=20),
    font("FleetMan_Entry_Logistic_Title_Font", "FleetMan_Entry_Logistic_Title", face=BODY_FACE, size=-12,
         color=TEXT, align=2, bold=True),
]
