"""The civilization manager's government page (CCivManagerGovernmentWnd): three panels side by side,
each with a heading, a picture, a name, a "Bonus" sub-heading and a text: the form of government
(with the Change button that opens the government screen), the political parties, and the ethical
alignment with its gauge."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, button_states, label, panel_look

PACKAGE = "CivManagerGovernmentWnd"
SCREEN = "CCivManagerGovernmentWnd"
CUSTOM = []
W, H = 992, 610
BACK = "CivManager_Government_Sheet"
GAP = 16
PANEL_W = (W - 4 * GAP) // 3
PANEL_Y, PANEL_H = 16, H - 32
LOGO = 96
GAUGE_W, GAUGE_H = PANEL_W - 32, 12


def panel(n):
    x = GAP + (n - 1) * (PANEL_W + GAP)
    text_y = PANEL_Y + 186
    # The government panel leaves room under its text for the Change button.
    text_h = PANEL_H - (text_y - PANEL_Y) - (58 if n == 1 else 16)
    return [obj(f"CivManager_Government_Panel_{n}", BACK, "Frame", x=x, y=PANEL_Y, w=PANEL_W, h=PANEL_H,
                states={"Mouse away": panel_look(PANEL_W, PANEL_H)}),
            *label(f"CivManager_Government_Title_{n}", BACK, x + 12, PANEL_Y + 10, PANEL_W - 24, h=24, size=-15,
                   colour=ACCENT),
            obj(f"CivManager_Government_Logo_{n}", BACK, "PictureFrame", x=x + 12, y=PANEL_Y + 44, w=LOGO,
                h=LOGO),
            *label(f"CivManager_Government_Value_{n}", BACK, x + 20 + LOGO, PANEL_Y + 80, PANEL_W - 32 - LOGO,
                   h=24, size=-14, colour=TEXT),
            *label(f"CivManager_Government_Text_Title_{n}", BACK, x + 12, PANEL_Y + 160, PANEL_W - 24, h=20,
                   size=-12, colour=TEXT_SECONDARY),
            obj(f"CivManager_Government_Text_{n}", BACK, "FormattedText", x=x + 12, y=text_y, w=PANEL_W - 24,
                h=text_h),
            font(f"CivManager_Government_Text_{n}_Font", f"CivManager_Government_Text_{n}", face=BODY_FACE,
                 size=-11, color=TEXT, align=0)]


ALIGN_X = GAP + 2 * (PANEL_W + GAP)
OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    *[row for n in range(1, 4) for row in panel(n)],
    # The alignment gauge: the share of evil in the alignment score, shown only.
    obj("Ethics_Current_Slider", BACK, "StatusBar", x=ALIGN_X + 16, y=PANEL_Y + 146, w=GAUGE_W, h=GAUGE_H,
        maximum=100,
        states={"Mouse away": look(Picture(f"Ethics_Gauge_Track_{GAUGE_W}x{GAUGE_H}.png", (GAUGE_W, GAUGE_H),
                                           "entry")),
                "Mouse down": look(Picture(f"Ethics_Gauge_{GAUGE_W}x{GAUGE_H}.png", (GAUGE_W, GAUGE_H), "solid",
                                           colours=[0xE6EDF5]))}),
    obj("CivManager_Government_Change_Button", BACK, "Button", x=GAP + 12, y=PANEL_Y + PANEL_H - 46, w=160,
        h=30, states=button_states(30), tooltip="Opens the government screen to choose another government."),
    font("CivManager_Government_Change_Button_Font", "CivManager_Government_Change_Button", face=BODY_FACE,
         size=-12, color=TEXT, hover=ACCENT, bold=True),
]
REQUIRED = [BACK, "Ethics_Current_Slider", "CivManager_Government_Change_Button",
            *[f"{p}{n}" for n in range(1, 4) for p in ("CivManager_Government_Title_", "CivManager_Government_Value_",
                                                       "CivManager_Government_Text_Title_",
                                                       "CivManager_Government_Text_",
                                                       "CivManager_Government_Logo_")]]
