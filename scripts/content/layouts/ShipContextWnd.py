"""The ship side panel (CShipContextWnd), a page of the main screen's context area: the ship's model
with its owner's logo, its name, level bar, hit points, six strength figures, the text block, the
destination and a row of order buttons. The panel takes the frame's size and sits at 0,0."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import (ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, label, panel_look)

PACKAGE = "ShipContextWnd"
SCREEN = "CShipContextWnd"
CUSTOM = ["ModelViewWindow"]
W, H = 420, 160
BACK = "ShipContext_Window"

BUTTONS = [("Ship_Details_Button", None), ("ShipContext_Construct", "Builds or improves here, or automates the ship."),
           ("ShipContext_Sentry", "Waits here until an enemy comes near."), ("ShipContext_Guard", "Guards its tile."),
           ("ShipContext_Destroy", "Decommissions the ship."), ("ShipContext_Upgrade", "Refits to a newer design."),
           ("ShipContext_Assign_Button", "Assigns the ship to a rally point.")]
# Strength figures: class word, symbol, colour (attack row, then defence row).
FIGURES = [("Beam", "bolt", 0x48C6FF), ("Mass", "circle", 0xC8D060), ("Missile", "arrow", 0xFF9F48),
           ("Shield", "shield", 0x48C6FF), ("Armor", "square", 0xC8D060), ("Point", "cross", 0xFF9F48)]


def button(name, x, y, w, tip):
    extra = {"tooltip": tip} if tip else {}
    return [obj(name, BACK, "Button", x=x, y=y, w=w, h=24, states=button_states(24), **extra),
            font(f"{name}_Font", name, face=BODY_FACE, size=-10, color=TEXT, hover=ACCENT, bold=True)]


def figure(word, symbol, colour, index):
    column, row = index % 3, index // 3
    x, y = 272 + column * 48, 50 + row * 22
    return [obj(f"ShipContext_{word}_Image", BACK, "Frame", x=x, y=y, w=16, h=16,
                states={"Mouse away": look(Picture(f"ShipContext_{symbol}_16.png", (16, 16), "icon",
                                                   colours=[colour], symbol=symbol))}),
            obj(f"ShipContext_{word}_Value", BACK, "StaticString", x=x + 18, y=y, w=28, h=16),
            font(f"ShipContext_{word}_Value_Font", f"ShipContext_{word}_Value", face=BODY_FACE, size=-11, color=TEXT,
                 align=0, bold=True)]


BUTTON_W = (W - 12 - 6 * 2) // 7
OBJECTS = [
    obj(BACK, tag="Frame", x=0, y=0, w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("ShipContext_Model_Frame", BACK, "Frame", x=6, y=6, w=100, h=100,
        states={"Mouse away": panel_look(100, 100, inner=True)}),
    obj("ShipContext_Ship_Model", BACK, "ModelViewWindow", x=8, y=8, w=96, h=96),
    obj("ShipContext_Logo_Image", BACK, "PictureFrame", x=10, y=10, w=24, h=24),
    obj("ShipContext_Name_Title", BACK, "StaticString", x=112, y=6, w=236, h=20),
    font("ShipContext_Name_Title_Font", "ShipContext_Name_Title", face=TITLE_FACE, size=-14, color=ACCENT, align=0),
    *button("ShipContext_Rename_Button", W - 66, 4, 60, "Gives the ship a new name."),
    *label("ShipContext_Level_Title", BACK, 112, 28, 152, h=16, colour=TEXT_SECONDARY),
    # The bar's track and a fill of the bar's own size, which its value uncovers.
    obj("ShipContext_Level_Status", BACK, "StatusBar", x=112, y=44, w=152, h=6, maximum=100,
        states={"Mouse away": look(Picture("Level_Bar_Track_152x6.png", (152, 6), "entry")),
                "Mouse down": look(Picture("Level_Bar_152x6.png", (152, 6), "solid", colours=[ACCENT]))}),
    *label("ShipContext_HP_Title", BACK, 272, 28, 40, h=16, colour=TEXT_SECONDARY),
    *label("ShipContext_HP_Value", BACK, 312, 28, W - 318, h=16),
    *[row for i, (word, symbol, colour) in enumerate(FIGURES) for row in figure(word, symbol, colour, i)],
    obj("ShipContext_FText", BACK, "FormattedText", x=112, y=50, w=156, h=78),
    font("ShipContext_FText_Font", "ShipContext_FText", face=BODY_FACE, size=-9, color=TEXT, align=0),
    *label("ShipContext_Dest_Value", BACK, 272, 100, W - 278, h=26, colour=TEXT_SECONDARY),
    *[row for i, (name, tip) in enumerate(BUTTONS) for row in button(name, 6 + i * (BUTTON_W + 2), H - 30, BUTTON_W,
                                                                      tip)],
]
REQUIRED = [o["OBJID"] for o in OBJECTS if o["TAG"] != "Font" and not o["OBJID"].endswith("_Frame")]
