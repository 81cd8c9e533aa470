"""Looks every package shares: panels, buttons in their four states, entry wells, and the fonts of
LOOK.md (a sans face for running text, the title face for headings)."""
from layoutwriter import look
from pictures import Picture

TEXT = 0xE6EDF5
TEXT_SECONDARY = 0x9FB2C8
TEXT_DISABLED = 0x5C6B7D
ACCENT = 0x48C6FF
TITLE_FACE = "BankGothic Md BT"
BODY_FACE = "Arial"
BODY_SIZE = -11

# A button picture is 64 x 28 and three-sliced with 8 px caps, so one set serves every width.
BUTTON_SIZE = (64, 28)
BUTTON_CAP = 8


def panel_look(name, w, h, inner=False):
    """A panel picture drawn at the object's own size (crisp, no stretching)."""
    return look(Picture(f"{name}.png", (w, h), "inner_panel" if inner else "panel"))


def button_states(height=BUTTON_SIZE[1]):
    """The four looks of a tinted button, each from the shared three-slice pictures."""
    caps = {"TILESTARTX": BUTTON_CAP, "TILEENDX": BUTTON_CAP}

    def picture(state):
        return Picture(f"Button_{state}.png", (BUTTON_SIZE[0], height), "button", state=state)

    return {
        "Mouse away": look(picture("normal"), hueshift=True, tiling=caps),
        "Mouse over": look(picture("over")),
        "Mouse down": look(picture("down")),
        "Hide": look(picture("disabled")),
    }


def entry_look(w, h):
    return look(Picture(f"Entry_{w}x{h}.png", (w, h), "entry"))
