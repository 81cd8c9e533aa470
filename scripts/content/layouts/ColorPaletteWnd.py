"""The colour palette of the colour picker: 48 swatch buttons, four to a line, in a frame that
gives the palette its size (CColorPaletteWnd)."""
from layoutwriter import look, obj
from pictures import Picture

from .common import panel_look

PACKAGE = "ColorPaletteWnd"
SCREEN = "CColorPaletteWnd"
CUSTOM = []
SWATCHES = 48
REQUIRED = ["ColorPalette_Back"] + [f"ColorPalette_Swatch_{n}" for n in range(1, SWATCHES + 1)]
CELL, SIZE = 30, 26
W, H = 12 * CELL + 8, 4 * CELL + 8
WHITE = Picture("Swatch.png", (32, 32), "solid", colours=[(255, 255, 255)])
DOWN = Picture("SwatchDown.png", (32, 32), "solid", colours=[(200, 200, 200)])

OBJECTS = [obj("ColorPalette_Back", tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)})]
for n in range(SWATCHES):
    # Twelve across and four down; the palette's order runs four to a line, a line per column.
    line, place = divmod(n, 4)
    OBJECTS.append(obj(f"ColorPalette_Swatch_{n + 1}", "ColorPalette_Back", "Button", x=4 + line * CELL,
                       y=4 + place * CELL, w=SIZE, h=SIZE,
                       states={"Mouse away": look(WHITE, hueshift=True), "Mouse over": look(WHITE), "Mouse down": look(DOWN)}))
