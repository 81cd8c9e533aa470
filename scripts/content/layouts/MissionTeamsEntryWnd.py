"""One team of a mission briefing: its name and its members, as one text that sizes itself
(CMissionTeamsEntryWnd)."""
from layoutwriter import font, obj

from .common import BODY_FACE, TEXT

PACKAGE = "MissionTeamsEntryWnd"
SCREEN = "CMissionTeamsEntryWnd"
CUSTOM = []
REQUIRED = ["Mission_Teams_Entry", "Mission_Teams_Entry_Title"]
W, H = 440, 26

OBJECTS = [
    obj("Mission_Teams_Entry", tag="Frame", w=W, h=H),
    obj("Mission_Teams_Entry_Title", "Mission_Teams_Entry", "FormattedText", x=10, y=3, w=W - 20, h=20),
    font("Mission_Teams_Entry_Font", "Mission_Teams_Entry_Title", face=BODY_FACE, size=-12, color=TEXT, align=0),
]
