"""The stacked ships list (CStackedShipsWnd), a page of the main screen's context area for a tile
holding several objects: the chosen ship's owner, name, six strength figures, hit points, moves,
logistics and picture on the left; the selection's logistics against the limit, the rows of the
tile and the buttons Create Fleet, Details and Manage on the right. The panel takes the window's
size and sits at 0,0."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, label, panel_look
from .ResearchWnd import scroll_bar

PACKAGE = "StackedShipsWnd"
SCREEN = "CStackedShipsWnd"
CUSTOM = []
W, H = 420, 160
BACK = "stacked_Window"
LIST_X = 212
LIST_W, LIST_H = W - LIST_X - 10, H - 64

FIGURES = [("Beam", "bolt", 0x48C6FF), ("Mass", "circle", 0xC8D060), ("Missile", "arrow", 0xFF9F48),
           ("Shield", "shield", 0x48C6FF), ("Armor", "square", 0xC8D060), ("Point", "cross", 0xFF9F48)]
BUTTONS = [("stacked_Fleet_Button", "Forms a fleet from the chosen ships."),
           ("stacked_Details_Button", "Shows the details of the chosen ship."),
           ("stacked_Manage_Button", "Opens the chosen ship's details, or the fleet manager for a fleet.")]


def button(name, x, y, w, tip):
    return [obj(name, BACK, "Button", x=x, y=y, w=w, h=24, states=button_states(24), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-10, color=TEXT, hover=ACCENT, bold=True)]


def figure(word, symbol, colour, index):
    column, row = index % 3, index // 3
    x, y = 64 + column * 48, 66 + row * 20
    return [obj(f"Stacked_{word}_Image", BACK, "Frame", x=x, y=y, w=16, h=16,
                states={"Mouse away": look(Picture(f"ShipContext_{symbol}_16.png", (16, 16), "icon",
                                                   colours=[colour], symbol=symbol))}),
            obj(f"Stacked_{word}_Value", BACK, "StaticString", x=x + 18, y=y, w=28, h=16),
            font(f"Stacked_{word}_Value_Font", f"Stacked_{word}_Value", face=BODY_FACE, size=-11,
                 color=TEXT, align=0, bold=True)]


BUTTON_W = (W - LIST_X - 6 - 2 * 2) // 3
OBJECTS = [
    obj(BACK, tag="Frame", x=0, y=0, w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("stacked_Title", BACK, "StaticString", x=8, y=6, w=196, h=20),
    font("stacked_Title_Font", "stacked_Title", face=TITLE_FACE, size=-14, color=ACCENT, align=0),
    obj("Stacked_Model_Frame", BACK, "Frame", x=8, y=30, w=52, h=52,
        states={"Mouse away": panel_look(52, 52, inner=True)}),
    obj("Stacked_Ship_Model", BACK, "PictureFrame", x=10, y=32, w=48, h=48),
    *label("Stacked_Name_Title", BACK, 64, 28, 144, h=18, colour=TEXT),
    *label("Stacked_Race_Title", BACK, 64, 46, 144, h=16, colour=TEXT_SECONDARY),
    *[row for i, (word, symbol, colour) in enumerate(FIGURES) for row in figure(word, symbol, colour, i)],
    *label("Stacked_Ship_HP", BACK, 8, 108, 200, h=16),
    *label("Stacked_Logistics_Title", BACK, 8, 126, 200, h=16, colour=TEXT_SECONDARY),
    *label("stacked_Lagistics_Title", BACK, LIST_X, 6, 70, h=18, colour=TEXT_SECONDARY),
    *label("stacked_Lagistics_Value", BACK, LIST_X + 72, 6, W - LIST_X - 78, h=18),
    obj("stacked_List_Frame", BACK, "Frame", x=LIST_X, y=26, w=W - LIST_X - 6, h=H - 60,
        states={"Mouse away": panel_look(W - LIST_X - 6, H - 60, inner=True)}),
    obj("stacked_List_Back", BACK, "CustomListBox", x=LIST_X + 2, y=28, w=LIST_W, h=LIST_H),
    # A tile may hold more objects than the list shows: the rows leave room for its scroll bar.
    *scroll_bar("stacked_List_Scroll", "stacked_List_Back", LIST_W, LIST_H, fixed=True),
    *[row for i, (name, tip) in enumerate(BUTTONS)
      for row in button(name, LIST_X + i * (BUTTON_W + 2), H - 30, BUTTON_W, tip)],
]
REQUIRED = [o["OBJID"] for o in OBJECTS if o["TAG"] != "Font" and not o["OBJID"].endswith("_Frame")]
