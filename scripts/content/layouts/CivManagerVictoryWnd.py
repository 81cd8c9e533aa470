"""The civilization manager's victory page (CCivManagerVictoryWnd): five rows of a victory kind
with its title, progress, heading and description, and the opponent chart of six bars with its
civilization's logo and name and the Previous and Next buttons."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, button_states, label, panel_look

PACKAGE = "CivManagerVictoryWnd"
SCREEN = "CCivManagerVictoryWnd"
CUSTOM = []
W, H = 992, 610
BACK = "Victory_Screen_Background"
ROW_W, ROW_H = 600, 100
CHART_X = 640
BAR_COLOURS = [0xE5534B, 0x5AD07A, 0x48C6FF, 0xB58CFF, 0xF2C14E, 0x9FB2C8]


def victory_row(n):
    y = 40 + (n - 1) * (ROW_H + 8)
    return [obj(f"Victory_Row_Frame_{n}", BACK, "Frame", x=16, y=y, w=ROW_W, h=ROW_H,
                states={"Mouse away": panel_look(ROW_W, ROW_H)}),
            *label(f"Victory_Condtion_Title_{n}", BACK, 24, y + 6, 300, h=22, size=-13, colour=ACCENT),
            *label(f"Victory_Condtion_Value_{n}", BACK, ROW_W - 120, y + 6, 110, h=22, size=-13, align=2),
            obj(f"Victory_Condtion_Type_Descripton_Title_{n}", BACK, "FormattedText", x=24, y=y + 30, w=ROW_W - 24,
                h=20),
            font(f"Victory_Condtion_Type_Descripton_Title_{n}_Font", f"Victory_Condtion_Type_Descripton_Title_{n}",
                 face=BODY_FACE, size=-11, color=TEXT_SECONDARY, align=0),
            obj(f"Victory_Discription_Text_{n}", BACK, "FormattedText", x=24, y=y + 52, w=ROW_W - 32, h=44),
            font(f"Victory_Discription_Text_{n}_Font", f"Victory_Discription_Text_{n}", face=BODY_FACE, size=-11,
                 color=TEXT, align=0)]


def chart_bar(n):
    """A bar filling from the left with its kind's colour over a dark track."""
    y = 140 + (n - 1) * 64
    w, h = 240, 20
    return [obj(f"Victory_Status_Bar_{n}", BACK, "StatusBar", x=CHART_X + 16, y=y, w=w, h=h, maximum=100,
                states={"Mouse away": look(Picture(f"Victory_Bar_Track_{w}x{h}.png", (w, h), "entry")),
                        "Mouse down": look(Picture(f"Victory_Bar_{n}_{w}x{h}.png", (w, h), "solid",
                                                   colours=[BAR_COLOURS[n - 1]]))}),
            *label(f"Victory_Status_Bar_Value_{n}", BACK, CHART_X + 24 + w, y + 1, 60, h=18, size=-11)]


OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    *label("Victory_Desplay_Title", BACK, 16, 10, 400, h=24, size=-14, colour=ACCENT),
    *[row for n in range(1, 6) for row in victory_row(n)],
    obj("Victory_Chart_Frame", BACK, "Frame", x=CHART_X, y=40, w=W - CHART_X - 16, h=H - 56,
        states={"Mouse away": panel_look(W - CHART_X - 16, H - 56)}),
    *label("Victory_Chart_Title", BACK, CHART_X + 8, 10, 320, h=24, size=-14, colour=ACCENT),
    obj("Victory_Chart_Race_Picture", BACK, "PictureFrame", x=CHART_X + 16, y=52, w=64, h=64),
    *label("Victory_Chart_Race_Name_Title", BACK, CHART_X + 88, 72, 200, h=22, size=-13),
    obj("Victory_Chart_Race_Prev", BACK, "Button", x=CHART_X + 16, y=H - 60, w=100, h=28, states=button_states(),
        tooltip="The previous civilization."),
    font("Victory_Chart_Race_Prev_Font", "Victory_Chart_Race_Prev", face=BODY_FACE, size=-11, color=TEXT,
         hover=ACCENT, bold=True),
    obj("Victory_Chart_Race_Next", BACK, "Button", x=W - 16 - 116, y=H - 60, w=100, h=28, states=button_states(),
        tooltip="The next civilization."),
    font("Victory_Chart_Race_Next_Font", "Victory_Chart_Race_Next", face=BODY_FACE, size=-11, color=TEXT,
         hover=ACCENT, bold=True),
    *[row for n in range(1, 7) for row in chart_bar(n)],
]
REQUIRED = [BACK, "Victory_Desplay_Title", "Victory_Chart_Title", "Victory_Chart_Race_Picture",
            "Victory_Chart_Race_Prev", "Victory_Chart_Race_Next", "Victory_Chart_Race_Name_Title",
            *[f"{p}{n}" for n in range(1, 6) for p in ("Victory_Condtion_Title_", "Victory_Condtion_Value_",
                                                       "Victory_Condtion_Type_Descripton_Title_",
                                                       "Victory_Discription_Text_")],
            *[f"{p}{n}" for n in range(1, 7) for p in ("Victory_Status_Bar_", "Victory_Status_Bar_Value_")]]
