"""The mods entry of the options screen: the mod folder in use, its description and the button that
opens the folder browser (COptionsModsWnd)."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, button_states, panel_look

PACKAGE = "OptionsModsWnd"
SCREEN = "COptionsModsWnd"
CUSTOM = []
REQUIRED = ["Options_Mods_Back", "Options_Mods_Title", "Options_Mods_Text_Value", "Options_Mods_Change_Button",
            "Mod_Discription"]
W, H = 300, 112

OBJECTS = [
    obj("Options_Mods_Back", tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("Options_Mods_Title", "Options_Mods_Back", "StaticString", x=8, y=4, w=W - 16, h=18),
    font("Options_Mods_Title_Font", "Options_Mods_Title", face=BODY_FACE, size=-12, color=TEXT, align=0),
    obj("Options_Mods_Text_Value", "Options_Mods_Back", "StaticString", x=8, y=24, w=W - 16, h=18),
    font("Options_Mods_Text_Value_Font", "Options_Mods_Text_Value", face=BODY_FACE, size=-11, color=TEXT_SECONDARY,
         align=0),
    obj("Mod_Discription", "Options_Mods_Back", "FormattedText", x=8, y=44, w=W - 16, h=32),
    font("Mod_Discription_Font", "Mod_Discription", face=BODY_FACE, size=-10, color=TEXT_SECONDARY, align=0),
    obj("Options_Mods_Change_Button", "Options_Mods_Back", "Button", x=W - 128, y=H - 32, w=120, h=26,
        states=button_states(), tooltip="Chooses another mod folder."),
    font("Options_Mods_Change_Button_Font", "Options_Mods_Change_Button", face=BODY_FACE, size=-11, color=TEXT,
         hover=ACCENT, bold=True),
]
