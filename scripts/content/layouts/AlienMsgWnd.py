"""The message of another civilization (CAlienMsgWnd): its leader's movie, logo and homeworld, a
title, the message, and Done and Speak To. Placed at the top left; the back sizes the window."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, TEXT, TITLE_FACE, button_states, dialog_panel_look, label, panel_look

PACKAGE = "AlienMsgWnd"
SCREEN = "CAlienMsgWnd"
CUSTOM = ["Bink"]
REQUIRED = ["AlienMsg_Window_Back", "AlienMsgWnd_Title_Text", "AlienMsgWnd_Conversation_FText",
            "AlienMsgWnd_AlienPortrait_Image", "AlienMsgWnd_Logo_Image", "AlienMsgWnd_Homeworld_Image",
            "AlienMsgWnd_DoneBtn", "AlienMsgWnd_SpeakToBtn"]
W, H = 580, 300
PORTRAIT = 180


def button(name, x, tip):
    return [obj(name, "AlienMsg_Window_Back", "Button", x=x, y=H - 44, w=120, h=28, states=button_states(),
                tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


OBJECTS = [
    obj("AlienMsg_Window_Back", tag="Frame", x=0, y=0, w=W, h=H, states={"Mouse away": dialog_panel_look(W, H)}),
    *label("AlienMsgWnd_Title_Text", "AlienMsg_Window_Back", 16, 10, W - 32, 24, size=-16, face=TITLE_FACE,
           colour=ACCENT),
    obj("AlienMsgWnd_Portrait_Frame", "AlienMsg_Window_Back", "Frame", x=16, y=42, w=PORTRAIT + 4, h=PORTRAIT + 4,
        states={"Mouse away": panel_look(PORTRAIT + 4, PORTRAIT + 4, inner=True)}),
    obj("AlienMsgWnd_AlienPortrait_Image", "AlienMsgWnd_Portrait_Frame", "Bink", x=2, y=2, w=PORTRAIT, h=PORTRAIT),
    obj("AlienMsgWnd_Logo_Image", "AlienMsg_Window_Back", "PictureFrame", x=16, y=PORTRAIT + 52, w=40, h=40),
    obj("AlienMsgWnd_Homeworld_Image", "AlienMsg_Window_Back", "PictureFrame", x=64, y=PORTRAIT + 52, w=40, h=40),
    obj("AlienMsgWnd_Text_Frame", "AlienMsg_Window_Back", "Frame", x=PORTRAIT + 32, y=42, w=W - PORTRAIT - 48,
        h=H - 100, states={"Mouse away": panel_look(W - PORTRAIT - 48, H - 100, inner=True)}),
    obj("AlienMsgWnd_Conversation_FText", "AlienMsgWnd_Text_Frame", "FormattedText", x=10, y=8,
        w=W - PORTRAIT - 68, h=H - 116),
    font("AlienMsgWnd_Conversation_Font", "AlienMsgWnd_Conversation_FText", face=BODY_FACE, size=-13, color=TEXT,
         align=0),
    *button("AlienMsgWnd_SpeakToBtn", W - 272, "Opens talks with this empire."),
    *button("AlienMsgWnd_DoneBtn", W - 136, "Closes the message."),
]
