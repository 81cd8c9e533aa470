"""The mining base dialog (CMiningBaseWnd): the kinds of mining base a space truck can build, the
preview of the asteroid field, the construction time and Accept and Cancel. The dialog takes its
background's size and place; the background is centred."""
from layoutwriter import font, obj

from .common import (ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, dialog_panel_look, label,
                     panel_look)

PACKAGE = "MiningBaseWnd"
SCREEN = "CMiningBaseWnd"
CUSTOM = ["SceneViewWindow"]
W, H = 760, 480
BACK = "MiningBase_Back"


def button(name, x, tip):
    return [obj(name, BACK, "Button", x=x, y=H - 44, w=134, h=28, states=button_states(), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


OBJECTS = [
    obj(BACK, tag="Frame", x=(1024 - W) // 2, y=(768 - H) // 2, w=W, h=H, states={"Mouse away": dialog_panel_look(W, H)},
        scripts={"Object.Left": f"System.ScreenWidth/2-{W // 2}", "Object.Top": f"System.ScreenHeight/2-{H // 2}"}),
    obj("MiningBase_Diologue_Title", BACK, "StaticString", x=16, y=10, w=W - 32, h=26),
    font("MiningBase_Diologue_Title_Font", "MiningBase_Diologue_Title", face=TITLE_FACE, size=-18, color=TEXT,
         align=0),
    obj("MiningBase_3D_Frame", BACK, "Frame", x=16, y=44, w=270, h=300,
        states={"Mouse away": panel_look(270, 300, inner=True)}),
    obj("MiningBase_3D_Window", BACK, "SceneViewWindow", x=20, y=48, w=262, h=292),
    *label("MiningBase_Time_Title", BACK, 16, 352, 130, h=20, colour=TEXT_SECONDARY),
    *label("MiningBase_Time_Value", BACK, 150, 352, 136, h=20, align=2),
    *label("MiningBase_List_Title", BACK, 300, 44, W - 316, h=22, size=-13, colour=ACCENT),
    obj("MiningBase_List_Frame", BACK, "Frame", x=300, y=70, w=W - 316, h=H - 126,
        states={"Mouse away": panel_look(W - 316, H - 126, inner=True)}),
    obj("MiningBase_CustomList_Back", BACK, "CustomListBox", x=306, y=76, w=W - 328, h=H - 138),
    *button("MiningBase_Accept_Button", W - 16 - 2 * 134 - 8, "Sends the space truck to build the chosen base."),
    *button("MiningBase_Cancel_Button", W - 16 - 134, "Closes this dialog."),
]
REQUIRED = [o["OBJID"] for o in OBJECTS if o["TAG"] != "Font" and not o["OBJID"].endswith("_Frame")]
