"""The treaty diagram page of the foreign affairs screen (CForeignTreatiesWnd): the diagram area with
thirteen logo places on a circle (the page moves them at run time; logo 8 gives the circle's
radius), the colour legend, and the chosen empire's portrait, names and relations on the right."""
import math

from layoutwriter import font, look, obj
from pictures import Picture

from .common import ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, label, panel_look

PACKAGE = "ForeignTreatiesWnd"
SCREEN = "CForeignTreatiesWnd"
CUSTOM = []
W, H = 992, 610
BACK = "Foreign_Treaties_Page_Back"
LINES = "Foreign_Treaties_Lines_Window"
LX, LY, LW, LH = 8, 48, 600, 554
LOGO = 56
RADIUS = 220
SX = LX + LW + 16
SW = W - SX - 8
SWATCH = look(Picture("Swatch.png", (32, 32), "solid", colours=[(255, 255, 255)]), hueshift=True)


def logo(k):
    """Logo k (1-13) at its place on the circle for thirteen logos; logo 8 stands below the centre."""
    angle = -2 * math.pi * (k - 1) / 13
    if k == 8:
        x, y = 0, RADIUS
    else:
        x, y = RADIUS * math.sin(angle), -RADIUS * math.cos(angle)
    return obj(f"Foreign_Treaties_Race_Logo_{k}", LINES, "PictureFrame", x=round(LW / 2 + x - LOGO / 2),
               y=round(LH / 2 + y - LOGO / 2), w=LOGO, h=LOGO)


def legend(n):
    y = 300 + (n - 1) * 22
    return [obj(f"Foreign_Treaties_Legend_Color_Swatch_{n}", BACK, "Frame", x=SX + 12, y=y + 3, w=14, h=14,
                states={"Mouse away": SWATCH}),
            *label(f"Foreign_Treaties_Legend_Title_{n}", BACK, SX + 34, y, 150, 20, size=-11)]


def button(name, x, y, w, tip):
    return [obj(name, BACK, "Button", x=x, y=y, w=w, h=28, states=button_states(), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    *label("Foreign_Treaties_Page_Title", BACK, 12, 10, LW, 28, size=-18, face=TITLE_FACE),
    obj(LINES, BACK, "Frame", x=LX, y=LY, w=LW, h=LH, states={"Mouse away": panel_look(LW, LH)}),
    *[logo(k) for k in range(1, 14)],
    obj("Foreign_Treatie_Panel", BACK, "Frame", x=SX, y=LY, w=SW, h=LH, states={"Mouse away": panel_look(SW, LH)}),
    *button("Foreign_Treatie_Race_Prev", SX + 12, LY + 12, 40, "The previous empire you know."),
    *button("Foreign_Treatie_Race_Next", SX + SW - 52, LY + 12, 40, "The next empire you know."),
    *label("Foreign_Treatie_Name_Title", BACK, SX + 56, LY + 14, SW - 112, 24, size=-15, face=TITLE_FACE,
           colour=ACCENT, align=1),
    obj("Foreign_Treatie_Picture", BACK, "PictureFrame", x=SX + 12, y=LY + 50, w=120, h=120),
    obj("Foreign_Treatie_Logo", BACK, "PictureFrame", x=SX + 144, y=LY + 50, w=LOGO, h=LOGO),
    *label("Foreign_Treatie_Leader_Title", BACK, SX + 144, LY + 112, SW - 156, 20),
    *label("Foreign_Treaties_Summary_Tile", BACK, SX + 12, 274, SW - 24, 20, colour=ACCENT),
    *[row for n in range(1, 7) for row in legend(n)],
    obj("Foreign_Treatie_Discription", BACK, "FormattedText", x=SX + 196, y=300, w=SW - 208, h=200),
    font("Foreign_Treatie_Discription_Font", "Foreign_Treatie_Discription", face=BODY_FACE, size=-11,
         color=TEXT_SECONDARY, align=0),
    *button("Foreign_Treatie_Speek_Button", SX + SW - 152, H - 8 - 44, 140, "Opens talks with this empire."),
]
REQUIRED = [BACK, LINES, "Foreign_Treaties_Page_Title", "Foreign_Treaties_Summary_Tile",
            *[f"Foreign_Treaties_Race_Logo_{k}" for k in range(1, 14)],
            *[f"Foreign_Treaties_Legend_Title_{n}" for n in range(1, 7)],
            *[f"Foreign_Treaties_Legend_Color_Swatch_{n}" for n in range(1, 7)],
            "Foreign_Treatie_Name_Title", "Foreign_Treatie_Leader_Title", "Foreign_Treatie_Picture",
            "Foreign_Treatie_Logo", "Foreign_Treatie_Discription", "Foreign_Treatie_Speek_Button",
            "Foreign_Treatie_Race_Next", "Foreign_Treatie_Race_Prev"]
