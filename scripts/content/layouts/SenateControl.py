"""The senate drawing (CSenateControlWnd, custom type "Senate"): 100 seats in five arcs of a
half circle, filled row by row from the inner arc, and the ruling party's larger seat at the
centre. The seats are white and take their party's colour as a tint."""
import math

from layoutwriter import look, obj
from pictures import Picture

PACKAGE = "SenateControl"
SCREEN = "CSenateControlWnd"
CUSTOM = []
W, H = 294, 160
BACK = "Senate_BG"
SEAT = 10
# Seats per arc, inner to outer, 100 in all.
ARCS = [(52, 14), (70, 17), (88, 20), (106, 23), (124, 26)]
CENTRE_X, CENTRE_Y = W // 2, H - 12


def seat_look():
    return {"Mouse away": look(Picture("SenateSeat.png", (16, 16), "icon", colours=[0xFFFFFF], symbol="circle"),
                               hueshift=True)}


def seats():
    out, number = [], 1
    for radius, count in ARCS:
        for i in range(count):
            angle = math.pi - math.pi * i / (count - 1)
            x = round(CENTRE_X + radius * math.cos(angle) - SEAT / 2)
            y = round(CENTRE_Y - radius * math.sin(angle) - SEAT / 2)
            out.append(obj(f"DGovernment_Senate_Seat{number}", BACK, "Frame", x=x, y=y, w=SEAT, h=SEAT,
                           states=seat_look()))
            number += 1
    return out


OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H),
    *seats(),
    obj("DGovernment_Senate_Seat_LeadingParty", BACK, "Frame", x=CENTRE_X - 14, y=CENTRE_Y - 30, w=28, h=28,
        states=seat_look()),
]
REQUIRED = [BACK, "DGovernment_Senate_Seat_LeadingParty", *[f"DGovernment_Senate_Seat{n}" for n in range(1, 101)]]
