"""The camera panel of the 3D model views (CCameraControlWnd): turn, preset views, zoom and the
automatic-turn button, whose place the points toggle shares. The panel takes the size of its back."""
from layoutwriter import look, obj
from pictures import Picture

from .common import ACCENT, TEXT, TEXT_SECONDARY, panel_look

PACKAGE = "CameraControlWnd"
SCREEN = "CCameraControlWnd"
BUTTONS = ["Camera_Rotate_Left", "Camera_Rotate_Right", "Camera_Rotate_Up", "Camera_Rotate_Down",
           "Camera_Rotate_Top", "Camera_Rotate_Side", "Camera_Rotate_Front", "Camera_Rotate_Default",
           "Camera_Zoom_Default2", "Camera_Zoom_In", "Camera_Zoom_Out", "Camera_Rotate_Play"]
REQUIRED = ["Camera_Control_Back"] + BUTTONS + ["Camera_Points_Toggle"]
CUSTOM = []

SIZE, GAP, MARGIN, PER_ROW = 28, 4, 6, 6
W = MARGIN * 2 + PER_ROW * SIZE + (PER_ROW - 1) * GAP
H = MARGIN * 2 + 2 * SIZE + GAP

TOOLTIPS = {
    "Camera_Rotate_Left": "Turns the view to the left.",
    "Camera_Rotate_Right": "Turns the view to the right.",
    "Camera_Rotate_Up": "Tilts the view up.",
    "Camera_Rotate_Down": "Tilts the view down.",
    "Camera_Rotate_Top": "Resets the view.",
    "Camera_Rotate_Side": "Looks from above.",
    "Camera_Rotate_Front": "Looks from the side.",
    "Camera_Rotate_Default": "The three-quarter view.",
    "Camera_Zoom_Default2": "Steps back to the usual distance.",
    "Camera_Zoom_In": "Zooms in.",
    "Camera_Zoom_Out": "Zooms out.",
    "Camera_Rotate_Play": "Starts or stops the slow turn.",
    "Camera_Points_Toggle": "Shows or hides the hardpoints.",
}


# Each button's glyph: a symbol of the icon pictures and how far it is turned (degrees, counter-clockwise).
GLYPHS = {
    "Camera_Rotate_Left": ("arrow", 90),
    "Camera_Rotate_Right": ("arrow", -90),
    "Camera_Rotate_Up": ("arrow", 0),
    "Camera_Rotate_Down": ("arrow", 180),
    "Camera_Rotate_Top": ("ring", 0),
    "Camera_Rotate_Side": ("chevron", 180),
    "Camera_Rotate_Front": ("chevron", -90),
    "Camera_Rotate_Default": ("diamond", 0),
    "Camera_Zoom_Default2": ("circle", 0),
    "Camera_Zoom_In": ("plus", 0),
    "Camera_Zoom_Out": ("minus", 0),
    "Camera_Rotate_Play": ("triangle", -90),
    "Camera_Points_Toggle": ("star", 0),
}


def _glyph_states(name):
    """The button's back with its glyph over it, per state (the glyph brightens on hover)."""
    symbol, turn = GLYPHS[name]
    stem = name.replace("Camera_", "")
    looks = {"Mouse away": ("normal", TEXT_SECONDARY), "Mouse over": ("over", TEXT), "Mouse down": ("down", ACCENT),
             "Hide": ("disabled", 0x5C6B7D)}
    return {state: look(Picture(f"CameraButton_{stem}_{kind}.png", (SIZE, SIZE), "glyph_button", colours=[colour],
                                state=kind, symbol=symbol, turn=turn))
            for state, (kind, colour) in looks.items()}


def _button(name, index):
    row, column = divmod(index, PER_ROW)
    return obj(name, "Camera_Control_Back", "Button", x=MARGIN + column * (SIZE + GAP),
               y=MARGIN + row * (SIZE + GAP), w=SIZE, h=SIZE, states=_glyph_states(name), tooltip=TOOLTIPS[name])


OBJECTS = ([obj("Camera_Control_Back", tag="Frame", x=0, y=0, w=W, h=H, states={"Mouse away": panel_look(W, H)})]
           + [_button(name, i) for i, name in enumerate(BUTTONS)]
           # The points toggle shares the play button's place; the panel shows one of the two.
           + [_button("Camera_Points_Toggle", BUTTONS.index("Camera_Rotate_Play"))])
