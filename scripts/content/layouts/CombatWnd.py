"""The combat list screen: a list and a Back button (CCombatWnd)."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, TEXT, button_states, dialog_panel_look

PACKAGE = "CombatWnd"
SCREEN = "CCombatWnd"
CUSTOM = []
REQUIRED = ["Combat_List_Back", "Back"]
W, H = 440, 420
BACK = "Combat_Window_Back"

OBJECTS = [
    obj(BACK, tag="Frame", x=(1024 - W) // 2, y=(768 - H) // 2, w=W, h=H, states={"Mouse away": dialog_panel_look(W, H)},
        scripts={"Object.Left": f"System.ScreenWidth/2-{W // 2}", "Object.Top": f"System.ScreenHeight/2-{H // 2}"}),
    obj("Combat_List_Back", BACK, "CustomListBox", x=16, y=16, w=W - 32, h=H - 72),
    obj("Back", BACK, "Button", x=W - 146, y=H - 44, w=130, h=28, states=button_states(), tooltip="Closes the list."),
    font("Back_Font", "Back", face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True),
]
