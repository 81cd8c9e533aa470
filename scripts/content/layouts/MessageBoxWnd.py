"""The message box: picture, caption, formatted text, an entry field and up to two buttons
(CMessageBoxWnd). The box takes the size and place of its back; it is centred at any screen
size by the back's size scripts."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, BODY_SIZE, TEXT, TITLE_FACE, button_states, dialog_panel_look, entry_field

PACKAGE = "MessageBoxWnd"
SCREEN = "CMessageBoxWnd"
REQUIRED = ["MessageBox_Back", "MessageBox_Title", "MessageBox_FText_Container", "MessageBox_PictureFrame",
            "MessageBox_Entry_Value", "MessageBox_Button_OK", "MessageBox_Button_Cancel"]
CUSTOM = []

W, H = 480, 300

OBJECTS = [
    obj("MessageBox_Back", tag="Frame", x=(1024 - W) // 2, y=(768 - H) // 2, w=W, h=H,
        states={"Mouse away": dialog_panel_look(W, H)},
        scripts={"Object.Left": f"System.ScreenWidth/2-{W // 2}", "Object.Top": f"System.ScreenHeight/2-{H // 2}"}),
    obj("MessageBox_Title", "MessageBox_Back", "StaticString", x=16, y=10, w=W - 32, h=26),
    font("MessageBox_Title_Font", "MessageBox_Title", face=TITLE_FACE, size=-16, color=TEXT, align=0),
    obj("MessageBox_PictureFrame", "MessageBox_Back", "PictureFrame", x=16, y=48, w=96, h=96),
    obj("MessageBox_FText_Container", "MessageBox_Back", "FormattedText", x=124, y=48, w=W - 140, h=144),
    font("MessageBox_FText_Font", "MessageBox_FText_Container", face=BODY_FACE, size=BODY_SIZE, color=TEXT, align=0),
    *entry_field("MessageBox_Entry_Value", "MessageBox_Back", 124, 204, W - 140, 24, 64),
    font("MessageBox_Entry_Font", "MessageBox_Entry_Value", face=BODY_FACE, size=-12, color=TEXT, align=0,
         x=4, y=0),
    obj("MessageBox_Button_Cancel", "MessageBox_Back", "Button", x=W - 16 - 2 * 140 - 12, y=H - 16 - 28, w=140,
        h=28, states=button_states(), tooltip="Answers the question with the left choice."),
    font("MessageBox_Button_Cancel_Font", "MessageBox_Button_Cancel", face=BODY_FACE, size=-12, color=TEXT,
         hover=ACCENT, bold=True),
    obj("MessageBox_Button_OK", "MessageBox_Back", "Button", x=W - 16 - 140, y=H - 16 - 28, w=140, h=28,
        states=button_states(), tooltip="Closes the message."),
    font("MessageBox_Button_OK_Font", "MessageBox_Button_OK", face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT,
         bold=True),
]
