"""The governor window (CGovernorWnd): a small dialog with a colony's two automation switches,
automatic upgrading of improvements and automatic terraforming, and Done."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, TEXT, TITLE_FACE, button_states, checkbox, dialog_panel_look, label

PACKAGE = "GovernorWnd"
SCREEN = "CGovernorWnd"
CUSTOM = []
X, Y, W, H = 352, 280, 320, 190
BACK = "Governor_BG"

OBJECTS = [
    obj(BACK, tag="Frame", x=X, y=Y, w=W, h=H, states={"Mouse away": dialog_panel_look(W, H)}),
    obj("Governor_Diologue_Title", BACK, "StaticString", x=16, y=10, w=W - 32, h=26),
    font("Governor_Diologue_Title_Font", "Governor_Diologue_Title", face=TITLE_FACE, size=-16, color=TEXT,
         align=0),
    checkbox("Governor_Auto_Upgrade_Checkbox", BACK, 20, 56, tip="Upgrades the colony's improvements by itself."),
    *label("Governor_Auto_Upgrade_Title", BACK, 48, 56, W - 64, h=18, colour=TEXT),
    checkbox("Governor_Auto_Taraform_Checkbox", BACK, 20, 90, tip="Improves the colony's tiles by itself."),
    *label("Governor_Auto_Taraform_Title", BACK, 48, 90, W - 64, h=18, colour=TEXT),
    obj("Governor_Diologue_Done_Button", BACK, "Button", x=W - 16 - 120, y=H - 44, w=120, h=30,
        states=button_states(30), tooltip="Closes the window."),
    font("Governor_Diologue_Done_Button_Font", "Governor_Diologue_Done_Button", face=BODY_FACE, size=-12, color=TEXT,
         hover=ACCENT, bold=True),
]
REQUIRED = [BACK, "Governor_Diologue_Title", "Governor_Auto_Upgrade_Checkbox", "Governor_Auto_Upgrade_Title",
            "Governor_Auto_Taraform_Checkbox", "Governor_Auto_Taraform_Title", "Governor_Diologue_Done_Button"]
