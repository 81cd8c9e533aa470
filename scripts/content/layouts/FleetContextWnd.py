"""The fleet side panel (CFleetContextWnd), a page of the main screen's context area: the fleet's
name with its owner's logo and ship count, logistics, a status text, six strength figures, the
member list and a row of buttons. The panel takes the frame's size and sits at 0,0."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import (ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, label, panel_look)

PACKAGE = "FleetContextWnd"
SCREEN = "CFleetContextWnd"
CUSTOM = []
W, H = 420, 160
BACK = "Fleet_Context_Window"

FIGURES = [("Beam", "bolt", 0x48C6FF), ("Mass", "circle", 0xC8D060), ("Missile", "arrow", 0xFF9F48),
           ("Shield", "shield", 0x48C6FF), ("Armor", "square", 0xC8D060), ("Point", "cross", 0xFF9F48)]
BUTTONS = [("Fleet_Context_Details_Button", "Opens the fleet manager, or the chosen ship's details."),
           ("Fleet_Context_Disband_Button", "Breaks the fleet up into its ships."),
           ("Fleet_Context_Assign_Button", "Assigns the fleet to a rally point."),
           ("Fleet_Context_Rename_Button", "Gives the fleet a new name.")]


def button(name, x, y, w, tip):
    return [obj(name, BACK, "Button", x=x, y=y, w=w, h=24, states=button_states(24), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-10, color=TEXT, hover=ACCENT, bold=True)]


def figure(word, symbol, colour, index):
    column, row = index % 3, index // 3
    x, y = 8 + column * 56, 86 + row * 20
    return [obj(f"Fleet_Context_{word}_Image", BACK, "Frame", x=x, y=y, w=16, h=16,
                states={"Mouse away": look(Picture(f"ShipContext_{symbol}_16.png", (16, 16), "icon",
                                                   colours=[colour], symbol=symbol))}),
            obj(f"Fleet_Context_{word}_Value", BACK, "StaticString", x=x + 18, y=y, w=36, h=16),
            font(f"Fleet_Context_{word}_Value_Font", f"Fleet_Context_{word}_Value", face=BODY_FACE, size=-11,
                 color=TEXT, align=0, bold=True)]


BUTTON_W = (W - 12 - 3 * 2) // 4
OBJECTS = [
    obj(BACK, tag="Frame", x=0, y=0, w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("Fleet_Context_Race_Logo", BACK, "PictureFrame", x=8, y=6, w=20, h=20),
    obj("Fleet_Context_Title", BACK, "StaticString", x=32, y=6, w=140, h=20),
    font("Fleet_Context_Title_Font", "Fleet_Context_Title", face=TITLE_FACE, size=-14, color=ACCENT, align=0),
    *label("Fleet_Context_Ships_Title", BACK, 174, 8, 36, h=18, colour=TEXT_SECONDARY),
    *label("Fleet_Context_Lagistics_Title", BACK, 8, 28, 70, h=16, colour=TEXT_SECONDARY),
    *label("Fleet_Context_Lagistics_Value", BACK, 80, 28, 120, h=16),
    obj("Fleet_Context_Stats_Title", BACK, "StaticString", x=8, y=44, w=200, h=42),
    font("Fleet_Context_Stats_Title_Font", "Fleet_Context_Stats_Title", face=BODY_FACE, size=-9, color=TEXT,
         align=0),
    *[row for i, (word, symbol, colour) in enumerate(FIGURES) for row in figure(word, symbol, colour, i)],
    obj("Fleet_Context_List_Frame", BACK, "Frame", x=212, y=6, w=W - 218, h=H - 42,
        states={"Mouse away": panel_look(W - 218, H - 42, inner=True)}),
    obj("Fleet_Context_List_Back", BACK, "CustomListBox", x=214, y=8, w=W - 222, h=H - 46),
    *[row for i, (name, tip) in enumerate(BUTTONS) for row in button(name, 6 + i * (BUTTON_W + 2), H - 30, BUTTON_W,
                                                                      tip)],
]
REQUIRED = [o["OBJID"] for o in OBJECTS if o["TAG"] != "Font" and not o["OBJID"].endswith("_Frame")]
