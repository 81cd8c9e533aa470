"""The planet side panel (CPlanetContextWnd), a page of the main screen's context area. Two views in
one frame: the planet view (name, class, owner and logo, five figures, shipyard state with its
progress bar and time left) and the ship view of one orbiting ship (logo, hit points, six strength
figures, design name); the orbit's ten slots show under both. Buttons along the bottom. The panel takes the
frame's size and sits at 0,0."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import (ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, label, panel_look)

PACKAGE = "PlanetContextWnd"
SCREEN = "CPlanetContextWnd"
CUSTOM = ["ModelViewWindow"]
W, H = 420, 160
BACK = "PlanetContext_Window"
PLANET = "PlanetContext_PlanetFrame"
SHIP = "ShipContext_Frame"

FIGURES = [("Pop", 28), ("App", 44), ("Influ", 60), ("Rev", 76), ("Spend", 92)]
STRENGTH = [("Beam", "bolt", 0x48C6FF), ("Mass", "circle", 0xC8D060), ("Missile", "arrow", 0xFF9F48),
            ("Shield", "shield", 0x48C6FF), ("Armor", "square", 0xC8D060), ("Point", "cross", 0xFF9F48)]
BUTTONS = [("PlanetContext_Planet_Button", "Opens the planet's management screen."),
           ("PlanetContext_Build_Button", "Chooses what to build, or places an agent."),
           ("PlanetContext_Buy_Button", "Buys the current build."),
           ("Planet_Launch_Button", "Launches a ship from orbit, or opens talks."),
           ("Planet_Launch_Area_Button", "Chooses where launched ships go."),
           ("Planet_Planet_Rally_Button", "Sets the colony's rally point."),
           ("ShipContext_Assign_Button", "Assigns the orbiting ship to a rally point.")]


def button(name, parent, x, y, w, tip, h=24):
    extra = {"tooltip": tip} if tip else {}
    return [obj(name, parent, "Button", x=x, y=y, w=w, h=h, states=button_states(h), **extra),
            font(f"{name}_Font", name, face=BODY_FACE, size=-10, color=TEXT, hover=ACCENT, bold=True)]


def strength(word, symbol, colour, index):
    column, row = index % 3, index // 3
    x, y = 112 + column * 60, 34 + row * 22
    return [obj(f"ShipContext_{word}_Image", SHIP, "Frame", x=x, y=y, w=16, h=16,
                states={"Mouse away": look(Picture(f"ShipContext_{symbol}_16.png", (16, 16), "icon",
                                                   colours=[colour], symbol=symbol))}),
            obj(f"ShipContext_{word}_Value", SHIP, "StaticString", x=x + 18, y=y, w=40, h=16),
            font(f"ShipContext_{word}_Value_Font", f"ShipContext_{word}_Value", face=BODY_FACE, size=-11,
                 color=TEXT, align=0, bold=True)]


BUTTON_W = (W - 12 - 6 * 2) // 7
SLOT_W = 20
OBJECTS = [
    obj(BACK, tag="Frame", x=0, y=0, w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    obj(PLANET, BACK, "Frame", x=0, y=0, w=W, h=H - 32),
    obj("PlanetContext_Model_Frame", PLANET, "Frame", x=6, y=6, w=100, h=100,
        states={"Mouse away": panel_look(100, 100, inner=True)}),
    obj("PlanetContext_Model", PLANET, "PictureFrame", x=8, y=8, w=96, h=96),
    obj("PlanetContext_Logo_Image", PLANET, "PictureFrame", x=10, y=10, w=24, h=24),
    obj("PlanetContext_Shield_Icon", PLANET, "Frame", x=80, y=10, w=20, h=20,
        states={"Mouse away": look(Picture("PlanetContext_shield_20.png", (20, 20), "icon", colours=[ACCENT],
                                           symbol="shield"))}),
    obj("PlanetContext_Type_Icon", PLANET, "PictureFrame", x=80, y=82, w=20, h=20),
    obj("PlanetContext_Name_Title", PLANET, "StaticString", x=112, y=6, w=200, h=20),
    font("PlanetContext_Name_Title_Font", "PlanetContext_Name_Title", face=TITLE_FACE, size=-14, color=ACCENT,
         align=0),
    *label("Planet_Calss_Title", PLANET, 316, 6, 30, h=20, colour=TEXT_SECONDARY),
    *button("PlanetContext_Rename_Button", PLANET, W - 66, 4, 60, "Gives the planet a new name."),
    *label("PlanetContext_Owner_Value", PLANET, 8, 108, 100, h=16, colour=TEXT_SECONDARY),
    *[row for word, y in FIGURES for row in (
        label(f"PlanetContext_{word}_Title", PLANET, 112, y, 72, h=16, colour=TEXT_SECONDARY) +
        label(f"PlanetContext_{word}_Value", PLANET, 186, y, 92, h=16))],
    *label("PlanetContext_Build_Title", PLANET, 284, 28, W - 290, h=16),
    obj("PlanetContext_Weeks_Status", PLANET, "StatusBar", x=284, y=46, w=W - 290, h=6, maximum=100,
        states={"Mouse away": look(Picture(f"Build_Bar_Track_{W - 290}x6.png", (W - 290, 6), "entry")),
                "Mouse down": look(Picture(f"Build_Bar_{W - 290}x6.png", (W - 290, 6), "solid",
                                           colours=[ACCENT]))}),
    *label("PlanetContext_Weeks_Title", PLANET, 284, 54, W - 290, h=16, colour=TEXT_SECONDARY),
    obj(SHIP, BACK, "Frame", x=0, y=0, w=W, h=H - 32),
    obj("ShipContext_Model_Frame", SHIP, "Frame", x=6, y=6, w=100, h=100,
        states={"Mouse away": panel_look(100, 100, inner=True)}),
    obj("ShipContext_Ship_Model", SHIP, "PictureFrame", x=8, y=8, w=96, h=96),
    obj("ShipContext_Logo_Image", SHIP, "PictureFrame", x=10, y=10, w=24, h=24),
    *label("ShipContext_Dest_Value", SHIP, 112, 6, 240, h=20, colour=ACCENT),
    *label("ShipContext_HP_Title", SHIP, 112, 84, 40, h=16, colour=TEXT_SECONDARY),
    *label("ShipContext_HP_Value", SHIP, 154, 84, 100, h=16),
    *[row for i, (word, symbol, colour) in enumerate(STRENGTH) for row in strength(word, symbol, colour, i)],
    # The orbit row (CPlanetContextEntryWnd pieces) belongs to both views: a slot chosen shows its
    # ship, and a double click on it launches the ship while its view is up.
    *label("PlanetContext_Orbit_Title", BACK, 112, 108, 80, h=16, colour=TEXT_SECONDARY),
    obj("PlanetContext_Listbox_Back", BACK, "CustomListBox", x=196, y=104, w=10 * SLOT_W + 2, h=24,
        states={"Mouse away": panel_look(10 * SLOT_W + 2, 24, inner=True)}),
    *[row for i, (name, tip) in enumerate(BUTTONS) for row in button(name, BACK, 6 + i * (BUTTON_W + 2), H - 30,
                                                                      BUTTON_W, tip)],
]
REQUIRED = [o["OBJID"] for o in OBJECTS if o["TAG"] != "Font" and not o["OBJID"].endswith("_Model_Frame")]
