"""The first item of the colony management screen's build queue: label, name, weeks and its
construction progress (CPlanetBuildQueueDetailedEntryWnd)."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, panel_look

PACKAGE = "PlanetProjectEntrylWnd"
SCREEN = "CPlanetBuildQueueDetailedEntryWnd"
CUSTOM = []
REQUIRED = ["Queue_Project_Entry_Back", "Queue_Project_Name_Title", "Queue_Project_Weeks_Title", "Queue_Project_Title",
            "Queue_Project_Statusbar"]
W, H = 270, 50

OBJECTS = [
    obj("Queue_Project_Entry_Back", tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("Queue_Project_Title", "Queue_Project_Entry_Back", "StaticString", x=8, y=3, w=W - 16, h=14),
    font("Queue_Project_Title_Font", "Queue_Project_Title", face=BODY_FACE, size=-9, color=TEXT_SECONDARY, align=0),
    obj("Queue_Project_Name_Title", "Queue_Project_Entry_Back", "StaticString", x=8, y=17, w=180, h=18),
    font("Queue_Project_Name_Font", "Queue_Project_Name_Title", face=BODY_FACE, size=-12, color=TEXT, align=0,
         bold=True),
    obj("Queue_Project_Weeks_Title", "Queue_Project_Entry_Back", "StaticString", x=190, y=17, w=W - 198, h=18),
    font("Queue_Project_Weeks_Font", "Queue_Project_Weeks_Title", face=BODY_FACE, size=-11, color=TEXT_SECONDARY,
         align=2),
    obj("Queue_Project_Statusbar", "Queue_Project_Entry_Back", "StatusBar", x=8, y=38, w=W - 16, h=8, minimum=0,
        maximum=1, states={"Mouse away": look(Picture("Queue_Progress.png", (64, 8), "solid", colours=[ACCENT]))}),
]
