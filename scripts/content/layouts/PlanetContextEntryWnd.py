"""A piece of the planet side panel's orbit row (CPlanetContextEntryWnd): five orbit slots, each the
picture of the ship in it on a square button that stays pressed while that ship is chosen."""
from layoutwriter import look, obj
from pictures import Picture

PACKAGE = "PlanetContextEntryWnd"
SCREEN = "CPlanetContextEntryWnd"
CUSTOM = []
SLOTS = 5
SLOT_W, SLOT_H = 20, 22
W, H = SLOTS * SLOT_W, SLOT_H + 2
BACK = "PlanetContext_Entry_Back"


def slot_states():
    """The four looks of a slot, drawn at the slot's own size."""
    def picture(state):
        return Picture(f"OrbitSlot_{state}_{SLOT_W}x{SLOT_H}.png", (SLOT_W, SLOT_H), "button", state=state)

    return {"Mouse away": look(picture("normal"), hueshift=True), "Mouse over": look(picture("over")),
            "Mouse down": look(picture("down")), "Hide": look(picture("disabled"))}


OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H),
    *[row for slot in range(SLOTS) for row in (
        obj(f"PlanetContext_Entry_Slot_Button_{slot}", BACK, "Button", x=slot * SLOT_W, y=1, w=SLOT_W, h=SLOT_H,
            states=slot_states()),
        obj(f"PlanetContext_Entry_Slot_{slot}", f"PlanetContext_Entry_Slot_Button_{slot}", "PictureFrame", x=2,
            y=3, w=SLOT_W - 4, h=SLOT_H - 6))],
]
REQUIRED = [o["OBJID"] for o in OBJECTS if o["TAG"] != "Font"]
