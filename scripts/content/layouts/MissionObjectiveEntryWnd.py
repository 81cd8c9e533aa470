"""One objective line of a mission briefing or of the campaign victory page
(CMissionObjectiveEntryWnd)."""
from layoutwriter import font, obj

from .common import BODY_FACE, TEXT

PACKAGE = "MissionObjectiveEntryWnd"
SCREEN = "CMissionObjectiveEntryWnd"
CUSTOM = []
REQUIRED = ["Mission_Objectives_Entry", "Mission_Objectives_Entry_Title"]
W, H = 440, 26

OBJECTS = [
    obj("Mission_Objectives_Entry", tag="Frame", w=W, h=H),
    obj("Mission_Objectives_Entry_Title", "Mission_Objectives_Entry", "StaticString", x=10, y=3, w=W - 20, h=20),
    font("Mission_Objectives_Entry_Font", "Mission_Objectives_Entry_Title", face=BODY_FACE, size=-12, color=TEXT,
         align=0),
]
