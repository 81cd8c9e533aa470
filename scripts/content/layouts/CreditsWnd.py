"""The credits: the text rising without end beside a slide show of the loading pictures, over the
title backdrop (CCreditsWnd)."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, TEXT, button_states, panel_look

PACKAGE = "CreditsWnd"
SCREEN = "CCreditsWnd"
CUSTOM = []
REQUIRED = ["Credits_Window_Back", "Credits_Done_Button", "Credits_Text", "Credits_Slideshow"]
W, H = 1024, 768

OBJECTS = [
    obj("Credits_Window_Back", tag="PictureFrame", x=0, y=0, w=W, h=H,
        scripts={"Object.Width": "System.ScreenWidth", "Object.Height": "System.ScreenHeight"}),
    obj("Credits_Slideshow_Back", "Credits_Window_Back", "Frame", x=48, y=152, w=528, h=400,
        states={"Mouse away": panel_look(528, 400, inner=True)}),
    obj("Credits_Slideshow", "Credits_Window_Back", "SlideShow", x=56, y=160, w=512, h=384),
    obj("Credits_Text_Back", "Credits_Window_Back", "Frame", x=608, y=64, w=368, h=600,
        states={"Mouse away": panel_look(368, 600, inner=True)}),
    obj("Credits_Text", "Credits_Window_Back", "FormattedText", x=624, y=72, w=336, h=584),
    font("Credits_Text_Font", "Credits_Text", face=BODY_FACE, size=-13, color=TEXT, align=1),
    obj("Credits_Done_Button", "Credits_Window_Back", "Button", x=W - 16 - 150, y=H - 44, w=150, h=28,
        states=button_states(), tooltip="Goes back to the title screen."),
    font("Credits_Done_Button_Font", "Credits_Done_Button", face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT,
         bold=True),
]
