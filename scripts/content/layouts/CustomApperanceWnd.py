"""The race designer's appearance page: the ship styles, the five colour buttons with their
swatches, the custom style button and the place of the colony ship's model view
(CSetupAppearanceWnd)."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import ACCENT, BODY_FACE, TEXT, TITLE_FACE, button_states, label, list_rows, panel_look

PACKAGE = "CustomApperanceWnd"
SCREEN = "CSetupAppearanceWnd"
CUSTOM = ["ModelViewWindow"]
COLOURS = ["Hull", "Trim", "Engine", "Race", "Interface"]
REQUIRED = (["CustomApperance_Tab_Back", "CustomApperance_Tab_Title", "CustomApperance_Style_Title",
             "CustomApperance_ShipColor_Title", "CustomApperance_GameColor_Title", "CustomApperance_Style_New_Button",
             "CustomApperance_Style_Listbox", "CustomApperance_Model_Back", "CustomApperance_Model_Window"]
            + [f"CustomApperance_{c}_Button" for c in COLOURS]
            + [f"CustomApperance_{c}_Button_Swatch" for c in COLOURS])
W, H = 728, 588
BACK = "CustomApperance_Tab_Back"
SWATCH = look(Picture("Swatch.png", (32, 32), "solid", colours=[(255, 255, 255)]), hueshift=True)


def colour_row(name, y):
    button = f"CustomApperance_{name}_Button"
    return [obj(button, BACK, "Button", x=292, y=y, w=140, h=28, states=button_states(),
                tooltip="Chooses this colour."),
            font(f"{button}_Font", button, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True),
            obj(f"{button}_Swatch", BACK, "Frame", x=444, y=y, w=56, h=28, states={"Mouse away": SWATCH})]


OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H)}),
    *label("CustomApperance_Tab_Title", BACK, 16, 10, W - 32, 28, size=-18, face=TITLE_FACE),
    *label("CustomApperance_Style_Title", BACK, 16, 48, 260, 20, colour=ACCENT),
    obj("CustomApperance_Style_Listbox", BACK, "ListBox", x=16, y=72, w=260, h=456,
        states={"Mouse away": panel_look(260, 456, inner=True)}),
    font("CustomApperance_Style_Font", "CustomApperance_Style_Listbox", face=BODY_FACE, size=-12, color=TEXT,
         align=0),
    list_rows("CustomApperance_Style_Listbox", 260, 14),
    obj("CustomApperance_Style_New_Button", BACK, "Button", x=16, y=540, w=260, h=28, states=button_states(),
        tooltip="Makes a ship style of your own."),
    font("CustomApperance_Style_New_Font", "CustomApperance_Style_New_Button", face=BODY_FACE, size=-12, color=TEXT,
         hover=ACCENT, bold=True),
    *label("CustomApperance_ShipColor_Title", BACK, 292, 48, 200, 20, colour=ACCENT),
    *colour_row("Hull", 72), *colour_row("Trim", 108), *colour_row("Engine", 144),
    *label("CustomApperance_GameColor_Title", BACK, 292, 192, 200, 20, colour=ACCENT),
    *colour_row("Race", 216), *colour_row("Interface", 252),
    obj("CustomApperance_Model_Back", BACK, "Frame", x=292, y=300, w=420, h=272,
        states={"Mouse away": panel_look(420, 272, inner=True)}),
    obj("CustomApperance_Model_Window", "CustomApperance_Model_Back", "ModelViewWindow", x=8, y=8, w=404, h=256),
]
