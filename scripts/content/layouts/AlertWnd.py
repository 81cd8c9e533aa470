"""The alert popup (CAlertWnd): a title, a picture and a formatted text with one Done button. The
window takes the size and place of its back, which is centred at any screen size."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, BODY_SIZE, TEXT, TITLE_FACE, button_states, dialog_panel_look, label

PACKAGE = "AlertWnd"
SCREEN = "CAlertWnd"
CUSTOM = []
REQUIRED = ["Alert_Window_Back", "Alert_FText", "Alert_Picture", "Alert_Title_Text", "Alert_Done_Button"]

W, H = 460, 280

OBJECTS = [
    obj("Alert_Window_Back", tag="Frame", x=(1024 - W) // 2, y=(768 - H) // 2, w=W, h=H,
        scripts={"Object.Left": f"System.ScreenWidth/2-{W // 2}", "Object.Top": f"System.ScreenHeight/2-{H // 2}"},
        states={"Mouse away": dialog_panel_look(W, H)}),
    *label("Alert_Title_Text", "Alert_Window_Back", 16, 10, W - 32, 26, size=-16, colour=ACCENT, face=TITLE_FACE),
    obj("Alert_Picture", "Alert_Window_Back", "PictureFrame", x=16, y=48, w=128, h=128),
    obj("Alert_FText", "Alert_Window_Back", "FormattedText", x=156, y=48, w=W - 172, h=H - 48 - 56),
    font("Alert_FText_Font", "Alert_FText", face=BODY_FACE, size=BODY_SIZE, color=TEXT, align=0),
    obj("Alert_Done_Button", "Alert_Window_Back", "Button", x=W - 16 - 120, y=H - 16 - 28, w=120, h=28,
        states=button_states(), tooltip="Closes the alert."),
    font("Alert_Done_Button_Font", "Alert_Done_Button", face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT,
         bold=True),
]
