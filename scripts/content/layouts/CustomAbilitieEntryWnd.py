"""One option of an ability on the race designer's abilities page: its check box, its text and what
it gives for what it costs (CAbilityOptionEntry)."""
from layoutwriter import font, obj

from .common import BODY_FACE, TEXT, TEXT_SECONDARY, checkbox, panel_look

PACKAGE = "CustomAbilitieEntryWnd"
SCREEN = "CAbilityOptionEntry"
CUSTOM = []
REQUIRED = ["CustomAbilitie_Entry_Frame", "CustomAbilitie_Entry_Title", "CustomAbilitie_Entry_Value",
            "CustomAbilitie_Entry_Checkbox"]
W, H = 412, 40

OBJECTS = [
    obj("CustomAbilitie_Entry_Frame", tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    checkbox("CustomAbilitie_Entry_Checkbox", "CustomAbilitie_Entry_Frame", 8, 11,
             tip="Buys this option (one per ability)."),
    obj("CustomAbilitie_Entry_Title", "CustomAbilitie_Entry_Frame", "StaticString", x=36, y=3, w=W - 44, h=18),
    font("CustomAbilitie_Entry_Title_Font", "CustomAbilitie_Entry_Title", face=BODY_FACE, size=-12, color=TEXT,
         align=0),
    obj("CustomAbilitie_Entry_Value", "CustomAbilitie_Entry_Frame", "StaticString", x=36, y=21, w=W - 44, h=16),
    font("CustomAbilitie_Entry_Value_Font", "CustomAbilitie_Entry_Value", face=BODY_FACE, size=-10,
         color=TEXT_SECONDARY, align=0),
]
