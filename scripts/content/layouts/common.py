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


# Panels are one small picture nine-sliced over any size: the caps keep the border, the corner cuts
# and the top highlight crisp, the middle stretches (LOOK.md).
PANEL_PICTURE = 32
PANEL_CAP = 8


def panel_look(w, h, inner=False):
    """A panel of any size from the shared nine-slice picture."""
    if min(w, h) <= PANEL_CAP:
        raise ValueError(f"a panel of {w} x {h} is smaller than its caps")
    picture = Picture("InnerPanel.png" if inner else "Panel.png", (PANEL_PICTURE, PANEL_PICTURE),
                      "inner_panel" if inner else "panel")
    caps = {"TILESTARTX": PANEL_CAP, "TILEENDX": PANEL_CAP, "TILESTARTY": PANEL_CAP, "TILEENDY": PANEL_CAP}
    return look(picture, tiling=caps)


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
