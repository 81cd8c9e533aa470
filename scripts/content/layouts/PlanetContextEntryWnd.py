"""One row of an orbit list (CPlanetContextEntryWnd), as the starport shows it: five orbit slots,
each a button framing the thumbnail of the ship in that slot; the chosen slot stays pressed."""
from layoutwriter import obj

from .common import button_states

PACKAGE = "PlanetContextEntryWnd"
SCREEN = "CPlanetContextEntryWnd"
CUSTOM = []
SLOTS = 5
SLOT_W, SLOT_H = 46, 30
W, H = SLOTS * SLOT_W, SLOT_H
BACK = "PlanetContext_Entry_Back"

OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H),
    *[row for n in range(1, SLOTS + 1) for row in (
        obj(f"PlanetContext_Slot_Button_{n}", BACK, "Button", x=(n - 1) * SLOT_W + 2, y=1, w=SLOT_W - 4,
            h=SLOT_H - 2, states=button_states(SLOT_H - 2)),
        obj(f"PlanetContext_Slot_Picture_{n}", f"PlanetContext_Slot_Button_{n}", "PictureFrame", x=(SLOT_W - 4 - 24) // 2,
            y=2, w=24, h=24))],
]
REQUIRED = [o["OBJID"] for o in OBJECTS]
