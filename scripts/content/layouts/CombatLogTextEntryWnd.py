"""A text line of the fleet battle screen's combat log (CCombatLogTextEntryWnd)."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE

PACKAGE = "CombatLogTextEntryWnd"
SCREEN = "CCombatLogTextEntryWnd"
CUSTOM = []
REQUIRED = ["Combat_Log_Text_Entry_Back", "Combat_Log_Text_Entry_Title_1"]
W, H = 390, 20

OBJECTS = [
    obj("Combat_Log_Text_Entry_Back", tag="Frame", w=W, h=H, no_image=True),
    obj("Combat_Log_Text_Entry_Title_1", "Combat_Log_Text_Entry_Back", "StaticString", x=4, y=1, w=W - 8, h=18),
    font("Combat_Log_Text_Entry_Title_1_Font", "Combat_Log_Text_Entry_Title_1", face=BODY_FACE, size=-11,
         color=ACCENT, align=0, italic=True),
]
