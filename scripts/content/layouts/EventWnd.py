"""The random event popup (CRandomEventWnd): the event's movie over its backdrop, the planet's view
and its owner's logo, the title, the description, the three answers each with its box, the text of
a news message in place of the description, and Done. The window takes the size and place of its
back, which is centred at any screen size."""
from layoutwriter import font, obj

from .common import (ACCENT, BODY_FACE, BODY_SIZE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, checkbox,
                     dialog_panel_look, label, panel_look)

PACKAGE = "EventWnd"
SCREEN = "CRandomEventWnd"
CUSTOM = ["Bink", "ModelViewWindow"]
W, H = 700, 560
BACK = "Event_Window_Back"
REQUIRED = [BACK, "Event_Display_Picture", "Event_Planet_Picture", "Event_Logo_Picture", "Event_Details_Title",
            "Event_Details_FText", "Event_MoreDetails_FText", "Event_CheckBox_1", "Event_CheckBox_2",
            "Event_CheckBox_3", "Event_CheckBox_Title_1", "Event_CheckBox_Title_2", "Event_CheckBox_Title_3",
            "Event_Cancel_Button", "Event_Display_Back"]
MOVIE_X, MOVIE_Y, MOVIE_W, MOVIE_H = 16, 52, 320, 240
TEXT_X = MOVIE_X + MOVIE_W + 16
TEXT_W = W - TEXT_X - 16


def answer(n, y):
    box = f"Event_CheckBox_{n}"
    return [checkbox(box, BACK, 16, y + 2, tip="Choose this answer; a double click chooses and closes."),
            *label(f"Event_CheckBox_Title_{n}", BACK, 42, y, W - 58, 36, colour=TEXT)]


OBJECTS = [
    obj(BACK, tag="Frame", x=(1024 - W) // 2, y=(768 - H) // 2, w=W, h=H,
        scripts={"Object.Left": f"System.ScreenWidth/2-{W // 2}", "Object.Top": f"System.ScreenHeight/2-{H // 2}"},
        states={"Mouse away": dialog_panel_look(W, H)}),
    obj("Event_Logo_Picture", BACK, "PictureFrame", x=16, y=10, w=32, h=32),
    *label("Event_Details_Title", BACK, 56, 14, W - 72, 26, size=-16, colour=ACCENT, face=TITLE_FACE),
    obj("Event_Display_Back", BACK, "Frame", x=MOVIE_X - 4, y=MOVIE_Y - 4, w=MOVIE_W + 8, h=MOVIE_H + 8,
        states={"Mouse away": panel_look(MOVIE_W + 8, MOVIE_H + 8, inner=True)}),
    obj("Event_Display_Picture", BACK, "Bink", x=MOVIE_X, y=MOVIE_Y, w=MOVIE_W, h=MOVIE_H),
    obj("Event_Planet_Picture", BACK, "ModelViewWindow", x=W - 16 - 120, y=MOVIE_Y, w=120, h=120),
    obj("Event_Details_FText", BACK, "FormattedText", x=TEXT_X, y=MOVIE_Y, w=TEXT_W - 128, h=MOVIE_H),
    font("Event_Details_FText_Font", "Event_Details_FText", face=BODY_FACE, size=BODY_SIZE, color=TEXT, align=0),
    obj("Event_MoreDetails_FText", BACK, "FormattedText", x=TEXT_X, y=MOVIE_Y, w=TEXT_W, h=H - MOVIE_Y - 60),
    font("Event_MoreDetails_FText_Font", "Event_MoreDetails_FText", face=BODY_FACE, size=BODY_SIZE,
         color=TEXT_SECONDARY, align=0),
    *answer(1, MOVIE_Y + MOVIE_H + 20),
    *answer(2, MOVIE_Y + MOVIE_H + 64),
    *answer(3, MOVIE_Y + MOVIE_H + 108),
    obj("Event_Cancel_Button", BACK, "Button", x=W - 16 - 120, y=H - 16 - 28, w=120, h=28,
        states=button_states(), tooltip="Closes the event with the chosen answer."),
    font("Event_Cancel_Button_Font", "Event_Cancel_Button", face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT,
         bold=True),
]
