"""One later item of the colony management screen's build queue: name and weeks
(CPlanetBuildQueueEntryWnd)."""
from layoutwriter import font, obj

from .common import BODY_FACE, TEXT, TEXT_SECONDARY, panel_look

PACKAGE = "PlanetQueueEntrylWnd"
SCREEN = "CPlanetBuildQueueEntryWnd"
CUSTOM = []
REQUIRED = ["Queue_Entry_Small_Back", "Queue_Entry_Name_Title", "Queue_Entry_Weeks_Title"]
W, H = 270, 26

OBJECTS = [
    obj("Queue_Entry_Small_Back", tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("Queue_Entry_Name_Title", "Queue_Entry_Small_Back", "StaticString", x=8, y=4, w=180, h=18),
    font("Queue_Entry_Name_Font", "Queue_Entry_Name_Title", face=BODY_FACE, size=-11, color=TEXT, align=0),
    obj("Queue_Entry_Weeks_Title", "Queue_Entry_Small_Back", "StaticString", x=190, y=4, w=W - 198, h=18),
    font("Queue_Entry_Weeks_Font", "Queue_Entry_Weeks_Title", face=BODY_FACE, size=-11, color=TEXT_SECONDARY,
         align=2),
]
