"""The election window (CElectionWnd): the vote's preamble with the date, the race's and the
government's pictures and its paragraph; the senate drawing and eight party rows (name, logo,
result bar, percentage) with the scroll buttons; the player's and the ruling party; Vote and
Done."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import (ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, dialog_panel_look, label,
                     panel_look)

PACKAGE = "ElectionWnd"
SCREEN = "CElectionWnd"
CUSTOM = ["Senate"]
X, Y, W, H = 112, 64, 800, 620
BACK = "ElectionWnd_BG"
RIGHT = 420
ROW_H = 34


def button(name, x, y, w=150, tip=None):
    return [obj(name, BACK, "Button", x=x, y=y, w=w, h=30, states=button_states(30), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


def party_row(n):
    y = 262 + n * ROW_H
    w = 128
    return [obj(f"ElectionWnd_Party_Icon{n}", BACK, "PictureFrame", x=RIGHT + 8, y=y, w=28, h=28),
            *label(f"ElectionWnd_Party_Title{n}", BACK, RIGHT + 42, y + 5, 128, h=18, colour=TEXT),
            obj(f"ElectionWnd_Party_ProgressBar_{n}", BACK, "StatusBar", x=RIGHT + 176, y=y + 8, w=w, h=12,
                maximum=100,
                states={"Mouse away": look(Picture(f"Election_Bar_Track_{w}x12.png", (w, 12), "entry")),
                        "Mouse down": look(Picture(f"Election_Bar_{w}x12.png", (w, 12), "solid",
                                                   colours=[0x48C6FF]))}),
            *label(f"ElectionWnd_PartyVote_Value{n}", BACK, RIGHT + 310, y + 5, 44, h=18, colour=TEXT,
                   align=2)]


OBJECTS = [
    obj(BACK, tag="Frame", x=X, y=Y, w=W, h=H, states={"Mouse away": dialog_panel_look(W, H)}),
    obj("ElectionWnd_Screen_Title", BACK, "StaticString", x=16, y=10, w=600, h=28),
    font("ElectionWnd_Screen_Title_Font", "ElectionWnd_Screen_Title", face=TITLE_FACE, size=-20, color=TEXT,
         align=0),
    # The preamble.
    obj("ElectionWnd_Preamble_Frame", BACK, "Frame", x=12, y=44, w=396, h=H - 100,
        states={"Mouse away": panel_look(396, H - 100, inner=True)}),
    *label("ElectionWnd_Preamble_Title", BACK, 24, 52, 370, h=22, size=-14, colour=ACCENT),
    obj("ElectionWnd_Senate_Government_Logo2", BACK, "PictureFrame", x=24, y=80, w=64, h=64),
    obj("ElectionWnd_Senate_Government_Logo", BACK, "PictureFrame", x=96, y=80, w=64, h=64),
    *label("ElectionWnd_PreambleDate_Value", BACK, 170, 104, 226, h=18, colour=TEXT_SECONDARY),
    *label("ElectionWnd_PreambleParagraph_Title", BACK, 24, 154, 370, h=22, size=-13, colour=TEXT),
    obj("ElectionWnd_Preamble_Paragraph", BACK, "FormattedText", x=24, y=180, w=372, h=H - 250),
    font("ElectionWnd_Preamble_Paragraph_Font", "ElectionWnd_Preamble_Paragraph", face=BODY_FACE, size=-11,
         color=TEXT, align=0),
    # The senate and the parties.
    *label("ElectionWnd_Senate_Title", BACK, RIGHT, 48, 300, h=22, size=-14, colour=ACCENT),
    obj("ElectionWnd_SenateDisplay", BACK, "Senate", x=RIGHT + 40, y=74, w=294, h=160),
    obj("ElectionWnd_Party_Up_Button", BACK, "Button", x=W - 44, y=240, w=28, h=20, states=button_states(20),
        tooltip="Earlier parties."),
    obj("ElectionWnd_Party_Down_Button", BACK, "Button", x=W - 44, y=262 + 8 * ROW_H, w=28, h=20,
        states=button_states(20), tooltip="Later parties."),
    *[row for n in range(8) for row in party_row(n)],
    *label("ElectionWnd_YourParty_Title", BACK, RIGHT, H - 88, 180, h=18, colour=TEXT_SECONDARY),
    obj("ElectionWnd_YourParty_Icon", BACK, "PictureFrame", x=RIGHT, y=H - 68, w=24, h=24),
    *label("ElectionWnd_YourParty_Value2", BACK, RIGHT + 30, H - 66, 150, h=18, colour=TEXT),
    *label("ElectionWnd_LeadParty_Title", BACK, RIGHT + 190, H - 88, 180, h=18, colour=TEXT_SECONDARY),
    obj("ElectionWnd_LeadParty_Icon", BACK, "PictureFrame", x=RIGHT + 190, y=H - 68, w=24, h=24),
    *label("ElectionWnd_YourParty_Value", BACK, RIGHT + 220, H - 66, 150, h=18, colour=TEXT),
    *button("ElectionWnd_Vote_Btn", 16, H - 44, tip="The senate votes."),
    *button("ElectionWnd_Done_Btn", W - 16 - 150, H - 44, tip="Closes the window."),
]
REQUIRED = [BACK, "ElectionWnd_Screen_Title", "ElectionWnd_Preamble_Title", "ElectionWnd_Senate_Title",
            "ElectionWnd_YourParty_Title", "ElectionWnd_LeadParty_Title", "ElectionWnd_Done_Btn",
            "ElectionWnd_Vote_Btn", "ElectionWnd_SenateDisplay", "ElectionWnd_Preamble_Paragraph",
            "ElectionWnd_Senate_Government_Logo2", "ElectionWnd_PreambleDate_Value",
            "ElectionWnd_PreambleParagraph_Title", "ElectionWnd_Senate_Government_Logo", "ElectionWnd_YourParty_Icon",
            "ElectionWnd_YourParty_Value2", "ElectionWnd_LeadParty_Icon", "ElectionWnd_YourParty_Value",
            "ElectionWnd_Party_Up_Button", "ElectionWnd_Party_Down_Button",
            *[f"{p}{n}" for n in range(8) for p in ("ElectionWnd_Party_Title", "ElectionWnd_Party_Icon",
                                                    "ElectionWnd_Party_ProgressBar_", "ElectionWnd_PartyVote_Value")]]
