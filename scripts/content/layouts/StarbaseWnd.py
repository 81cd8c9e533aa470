"""The starbase screen (CStarbaseWnd): the choice list of starbase kinds or modules, the 3D preview,
the starbase's name, picture and ability text, three counters and Accept and Cancel. The screen takes
its background's size and place; the background is centred."""
from layoutwriter import font, obj

from .common import (ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, dialog_panel_look, label,
                     panel_look)

PACKAGE = "StarbaseWnd"
SCREEN = "CStarbaseWnd"
CUSTOM = ["ModelViewWindow"]
W, H = 900, 600
BACK = "StarBase_Back"


def button(name, x, tip):
    return [obj(name, BACK, "Button", x=x, y=H - 44, w=134, h=28, states=button_states(), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


def stat(index, y):
    return [*label(f"StarBase_Stat_Title_{index}", BACK, 16, y, 240, h=20, colour=TEXT_SECONDARY),
            *label(f"StarBase_Stat_Value_{index}", BACK, 260, y, 130, h=20, align=2)]


OBJECTS = [
    obj(BACK, tag="Frame", x=(1024 - W) // 2, y=(768 - H) // 2, w=W, h=H, states={"Mouse away": dialog_panel_look(W, H)},
        scripts={"Object.Left": f"System.ScreenWidth/2-{W // 2}", "Object.Top": f"System.ScreenHeight/2-{H // 2}"}),
    obj("StarBase_Diologue_Title", BACK, "StaticString", x=16, y=10, w=W - 32, h=26),
    font("StarBase_Diologue_Title_Font", "StarBase_Diologue_Title", face=TITLE_FACE, size=-18, color=TEXT, align=0),
    obj("Starbase_Name_Title", BACK, "StaticString", x=16, y=44, w=380, h=24),
    font("Starbase_Name_Title_Font", "Starbase_Name_Title", face=TITLE_FACE, size=-15, color=ACCENT, align=0),
    obj("StarBase_3D_Frame", BACK, "Frame", x=16, y=72, w=380, h=260,
        states={"Mouse away": panel_look(380, 260, inner=True)}),
    obj("StarBase_3D_Window", BACK, "ModelViewWindow", x=20, y=76, w=372, h=252),
    obj("Starbase_Type_Picture", BACK, "PictureFrame", x=340, y=80, w=48, h=48),
    *stat(1, 340), *stat(2, 362), *stat(3, 384),
    obj("Starbase_Details_Frame", BACK, "Frame", x=16, y=412, w=380, h=H - 468,
        states={"Mouse away": panel_look(380, H - 468, inner=True)}),
    obj("Starbase_Details_Text", BACK, "FormattedText", x=24, y=418, w=364, h=H - 480),
    font("Starbase_Details_Text_Font", "Starbase_Details_Text", face=BODY_FACE, size=-11, color=TEXT, align=0),
    *label("StarBase_List_Title", BACK, 412, 44, W - 428, h=24, size=-13, colour=ACCENT),
    obj("StarBase_List_Frame", BACK, "Frame", x=412, y=72, w=W - 428, h=H - 128,
        states={"Mouse away": panel_look(W - 428, H - 128, inner=True)}),
    obj("StarBase_CustomList_Back", BACK, "CustomListBox", x=420, y=78, w=W - 444, h=H - 140),
    *button("StarBase_Accept_Button", W - 16 - 2 * 134 - 8, "Builds the chosen starbase or module."),
    *button("StarBase_Cancel_Button", W - 16 - 134, "Closes this screen."),
]
REQUIRED = [o["OBJID"] for o in OBJECTS if o["TAG"] != "Font" and not o["OBJID"].endswith("_Frame")]
