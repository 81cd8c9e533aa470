"""The loading screen: a background picture, a hint with its picture, a caption line at the bottom
and, above it, the Cancel button that work the player may stop offers (CLoadSaveWnd; hidden
otherwise). The back spans the screen; the hint groups and the button stay centred."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import BODY_FACE, BODY_SIZE, TEXT, TITLE_FACE, ACCENT, button_states, panel_look

PACKAGE = "LoadingWnd"
SCREEN = "CLoadSaveWnd"
REQUIRED = ["MessageBox_Back", "Loading_Background_Picture", "Loading_Bottom_Title", "Loading_Picture_Container",
            "Loading_Campaing_Picture", "Loading_Hint_Container", "Loading_Hint_Title", "Loading_Hint_Text",
            "Loading_Cancel_Button"]
CUSTOM = []

FULL = {"Object.Width": "System.ScreenWidth", "Object.Height": "System.ScreenHeight"}
PICTURE_W, PICTURE_H = 520, 300
CANCEL_W, CANCEL_H = 130, 28
HINT_W, HINT_H = 640, 120

OBJECTS = [
    obj("MessageBox_Back", tag="Frame", w=1024, h=768, scripts=FULL,
        states={"Mouse away": look(Picture("Loading_Back.png", (8, 8), "solid", colours=[0x05080E]))}),
    obj("Loading_Background_Picture", "MessageBox_Back", "PictureFrame", w=1024, h=768, scripts=FULL),
    obj("Loading_Picture_Container", "MessageBox_Back", "Frame", x=(1024 - PICTURE_W) // 2, y=150, w=PICTURE_W,
        h=PICTURE_H, scripts={"Object.Left": f"System.ScreenWidth/2-{PICTURE_W // 2}",
                              "Object.Top": f"System.ScreenHeight/2-{768 // 2 - 150}"},
        states={"Mouse away": panel_look(PICTURE_W, PICTURE_H)}),
    obj("Loading_Campaing_Picture", "Loading_Picture_Container", "PictureFrame", x=10, y=10, w=PICTURE_W - 20,
        h=PICTURE_H - 20),
    obj("Loading_Hint_Container", "MessageBox_Back", "Frame", x=(1024 - HINT_W) // 2, y=470, w=HINT_W, h=HINT_H,
        scripts={"Object.Left": f"System.ScreenWidth/2-{HINT_W // 2}",
                 "Object.Top": f"System.ScreenHeight/2+{470 - 768 // 2}"},
        states={"Mouse away": panel_look(HINT_W, HINT_H)}),
    obj("Loading_Hint_Title", "Loading_Hint_Container", "StaticString", x=16, y=8, w=HINT_W - 32, h=24),
    font("Loading_Hint_Title_Font", "Loading_Hint_Title", face=TITLE_FACE, size=-15, color=ACCENT, align=0),
    obj("Loading_Hint_Text", "Loading_Hint_Container", "FormattedText", x=16, y=36, w=HINT_W - 32, h=HINT_H - 48),
    font("Loading_Hint_Text_Font", "Loading_Hint_Text", face=BODY_FACE, size=BODY_SIZE, color=TEXT, align=0),
    obj("Loading_Bottom_Title", "MessageBox_Back", "StaticString", x=0, y=768 - 56, w=1024, h=32,
        scripts={"Object.Width": "System.ScreenWidth", "Object.Top": "System.ScreenHeight-56"}),
    font("Loading_Bottom_Font", "Loading_Bottom_Title", face=TITLE_FACE, size=-20, color=TEXT),
    obj("Loading_Cancel_Button", "MessageBox_Back", "Button", x=(1024 - CANCEL_W) // 2, y=768 - 56 - 16 - CANCEL_H,
        w=CANCEL_W, h=CANCEL_H, states=button_states(), tooltip="Stops the work and goes back.",
        scripts={"Object.Left": f"System.ScreenWidth/2-{CANCEL_W // 2}",
                 "Object.Top": f"System.ScreenHeight-{56 + 16 + CANCEL_H}"}),
    font("Loading_Cancel_Button_Font", "Loading_Cancel_Button", face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT,
         bold=True),
]
