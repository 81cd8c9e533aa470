"""The research headline (CHeadlineWnd): the full-screen news announcement of a completed
technology, with the news robot's movie, the technology's movie, the network and ticker titles, the
technology's name, its description and what it grants, and Done."""
from layoutwriter import font, obj

from .common import (ACCENT, BODY_FACE, BODY_SIZE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, label,
                     panel_look)

PACKAGE = "HeadlineWnd"
SCREEN = "CHeadlineWnd"
CUSTOM = ["Bink"]
REQUIRED = ["Headline_Bink_Window", "Headline_Robot_Bink", "Headline_Button_6", "Headline_Improvments_Back",
            "Headline_Description_Back", "Headline_Screen_Back", "Headline_Race_Logo", "Headline_Tech_Name_Title",
            "Headline_Ticker_Title", "Headline_Main_Title", "Headline_Network_Title"]

W, H = 1024, 768

OBJECTS = [
    obj("Headline_Screen_Back", None, "PictureFrame", x=0, y=0, w=W, h=H,
        scripts={"Object.Width": "System.ScreenWidth", "Object.Height": "System.ScreenHeight"}),
    obj("Headline_Race_Logo", "Headline_Screen_Back", "PictureFrame", x=24, y=20, w=64, h=64),
    *label("Headline_Network_Title", "Headline_Screen_Back", 100, 26, 600, 28, size=-20, colour=ACCENT,
           face=TITLE_FACE),
    *label("Headline_Main_Title", "Headline_Screen_Back", 100, 58, 824, 30, size=-22, colour=TEXT, face=TITLE_FACE),
    obj("Headline_Robot_Bink", "Headline_Screen_Back", "Bink", x=24, y=104, w=320, h=240),
    obj("Headline_Bink_Window", "Headline_Screen_Back", "Bink", x=368, y=104, w=632, h=356),
    *label("Headline_Tech_Name_Title", "Headline_Screen_Back", 368, 468, 632, 26, size=-16, colour=ACCENT,
           face=TITLE_FACE),
    obj("Headline_Description_Frame", "Headline_Screen_Back", tag="Frame", x=24, y=360, w=320, h=300,
        states={"Mouse away": panel_look(320, 300)}),
    obj("Headline_Description_Back", "Headline_Description_Frame", "FormattedText", x=12, y=12, w=296, h=276),
    font("Headline_Description_Font", "Headline_Description_Back", face=BODY_FACE, size=BODY_SIZE, color=TEXT, align=0),
    obj("Headline_Improvments_Frame", "Headline_Screen_Back", tag="Frame", x=368, y=500, w=632, h=160,
        states={"Mouse away": panel_look(632, 160)}),
    obj("Headline_Improvments_Back", "Headline_Improvments_Frame", "FormattedText", x=12, y=12, w=608, h=136),
    font("Headline_Improvments_Font", "Headline_Improvments_Back", face=BODY_FACE, size=BODY_SIZE,
         color=TEXT_SECONDARY, align=0),
    *label("Headline_Ticker_Title", "Headline_Screen_Back", 24, 684, 820, 28, size=-16, colour=ACCENT,
           face=TITLE_FACE),
    obj("Headline_Button_6", "Headline_Screen_Back", "Button", x=W - 24 - 140, y=H - 24 - 32, w=140, h=32,
        states=button_states(32), tooltip="Closes the headline and returns to the galaxy."),
    font("Headline_Button_6_Font", "Headline_Button_6", face=BODY_FACE, size=-13, color=TEXT, hover=ACCENT,
         bold=True),
]
