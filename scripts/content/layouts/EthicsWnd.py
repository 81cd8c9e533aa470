"""The ethics window (CEthicsWnd): the title and description, the current standing with its
gauge, and three columns (good, neutral, evil) each with its name, description and bonuses,
price and choice button, and Done."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import (ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, dialog_panel_look, label,
                     panel_look)

PACKAGE = "EthicsWnd"
SCREEN = "CEthicsWnd"
CUSTOM = []
X, Y, W, H = 112, 84, 800, 600
BACK = "Ethics_BG"
COL_W = 248


def button(name, x, y, w=150, tip=None):
    return [obj(name, BACK, "Button", x=x, y=y, w=w, h=30, states=button_states(30), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


def column(n):
    x = 16 + (n - 1) * (COL_W + 12)
    y = 186
    return [obj(f"Ethics_Choce_Frame_{n}", BACK, "Frame", x=x, y=y, w=COL_W, h=350,
                states={"Mouse away": panel_look(COL_W, 350, inner=True)}),
            *label(f"Ethics_Choce_Title_{n}", BACK, x + 10, y + 8, COL_W - 20, h=24, size=-15, colour=ACCENT),
            obj(f"Ethics_Choce_Discription_Text_{n}", BACK, "FormattedText", x=x + 10, y=y + 38, w=COL_W - 20,
                h=220),
            font(f"Ethics_Choce_Discription_Text_{n}_Font", f"Ethics_Choce_Discription_Text_{n}", face=BODY_FACE,
                 size=-11, color=TEXT, align=0),
            obj(f"Ethics_Choce_Cost_Button_{n}", BACK, "Frame", x=x + 10, y=y + 266, w=COL_W - 20, h=24),
            *label(f"Ethics_Choce_Cost_Title_{n}", BACK, x + 12, y + 268, 80, h=20, colour=TEXT_SECONDARY),
            *label(f"Ethics_Choce_Cost_Value_{n}", BACK, x + 96, y + 268, COL_W - 116, h=20, colour=TEXT, align=2),
            *button(f"Ethics_Choce_Align_Button_{n}", x + (COL_W - 150) // 2, y + 306,
                    tip="Chooses this path; Done makes it final.")]


OBJECTS = [
    obj(BACK, tag="Frame", x=X, y=Y, w=W, h=H, states={"Mouse away": dialog_panel_look(W, H)}),
    obj("Ethics_Diologue_Title", BACK, "StaticString", x=16, y=10, w=600, h=28),
    font("Ethics_Diologue_Title_Font", "Ethics_Diologue_Title", face=TITLE_FACE, size=-20, color=TEXT, align=0),
    *label("Ethics_Discription_Title", BACK, 16, 44, 500, h=22, size=-13, colour=ACCENT),
    obj("Ethics_Disctiption_Text", BACK, "FormattedText", x=16, y=68, w=W - 32, h=60),
    font("Ethics_Disctiption_Text_Font", "Ethics_Disctiption_Text", face=BODY_FACE, size=-11, color=TEXT, align=0),
    *label("Ethics_Current_Title", BACK, 16, 140, 170, h=20, colour=TEXT_SECONDARY),
    *label("Ethics_Current_Value", BACK, 190, 140, 150, h=20, colour=TEXT),
    obj("Ethics_Current_Slider", BACK, "StatusBar", x=352, y=144, w=432, h=12, maximum=100,
        states={"Mouse away": look(Picture("Ethics_Gauge_Track_432x12.png", (432, 12), "entry")),
                "Mouse down": look(Picture("Ethics_Gauge_432x12.png", (432, 12), "solid", colours=[0xE6EDF5]))}),
    *[row for n in range(1, 4) for row in column(n)],
    *button("Ethics_Diologue_Done_Button", W - 16 - 150, H - 46, tip="Makes the chosen path final."),
]
REQUIRED = [BACK, "Ethics_Diologue_Title", "Ethics_Discription_Title", "Ethics_Disctiption_Text",
            "Ethics_Diologue_Done_Button", "Ethics_Current_Title", "Ethics_Current_Value", "Ethics_Current_Slider",
            *[f"{p}{n}" for n in range(1, 4) for p in ("Ethics_Choce_Title_", "Ethics_Choce_Cost_Title_",
                                                       "Ethics_Choce_Cost_Value_", "Ethics_Choce_Cost_Button_",
                                                       "Ethics_Choce_Discription_Text_", "Ethics_Choce_Align_Button_")]]
