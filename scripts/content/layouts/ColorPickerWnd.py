"""The colour picker: three sliders mixing red, green and blue, their values, the colour being
replaced beside the new one, the palette and Apply and Cancel (CColorPickerWnd)."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import (ACCENT, BODY_FACE, TEXT, TITLE_FACE, button_states, dialog_panel_look, entry_field, label,
                     panel_look)

PACKAGE = "ColorPickerWnd"
SCREEN = "CColorPickerWnd"
CUSTOM = ["ColorPalette"]
CHANNELS = ["Red", "Green", "Blue"]
REQUIRED = (["ColorPicker_Back", "ColorPicker_Title", "ColorPicker_Mixer_Title", "ColorPicker_Apply_Button",
             "ColorPicker_Cancel_Button", "ColorPicker_Color_Current", "ColorPicker_Color_New",
             "ColorPicker_Swatch_Back"]
            + [f"ColorPicker_{c}_ColorScale" for c in CHANNELS] + [f"ColorPicker_{c}_Value" for c in CHANNELS])
W, H = 420, 400
BACK = "ColorPicker_Back"
SWATCH = look(Picture("Swatch.png", (32, 32), "solid", colours=[(255, 255, 255)]), hueshift=True)
THUMB = look(Picture("SliderThumb.png", (12, 20), "solid", colours=[(0x48, 0xC6, 0xFF)]))

OBJECTS = [
    obj(BACK, tag="Frame", x=(1024 - W) // 2, y=(768 - H) // 2, w=W, h=H, states={"Mouse away": dialog_panel_look(W, H)},
        scripts={"Object.Left": f"System.ScreenWidth/2-{W // 2}", "Object.Top": f"System.ScreenHeight/2-{H // 2}"}),
    *label("ColorPicker_Title", BACK, 16, 10, W - 32, 28, size=-18, face=TITLE_FACE),
    *label("ColorPicker_Mixer_Title", BACK, 16, 44, 200, 20, colour=ACCENT),
    obj("ColorPicker_Color_Current", BACK, "Frame", x=W - 136, y=44, w=56, h=56, states={"Mouse away": SWATCH}),
    obj("ColorPicker_Color_New", BACK, "Frame", x=W - 72, y=44, w=56, h=56, states={"Mouse away": SWATCH}),
]
for row, channel in enumerate(CHANNELS):
    y = 72 + row * 36
    scale = f"ColorPicker_{channel}_ColorScale"
    OBJECTS += [
        obj(scale, BACK, "Slider", x=16, y=y + 8, w=200, h=12, maximum=255,
            states={"Mouse away": panel_look(200, 12, inner=True)}),
        obj(f"{scale}_Thumb", scale, "Tab", x=0, y=-4, w=12, h=20, states={"Mouse away": THUMB}),
        *entry_field(f"ColorPicker_{channel}_Value", BACK, 228, y, 48, 26, 3),
        font(f"ColorPicker_{channel}_Value_Font", f"ColorPicker_{channel}_Value", face=BODY_FACE, size=-12,
             color=TEXT, align=0, x=4),
    ]
OBJECTS += [
    obj("ColorPicker_Swatch_Back", BACK, "ColorPalette", x=16, y=188, w=368, h=128),
    obj("ColorPicker_Apply_Button", BACK, "Button", x=16, y=H - 44, w=140, h=28, states=button_states(),
        tooltip="Takes the new colour."),
    font("ColorPicker_Apply_Button_Font", "ColorPicker_Apply_Button", face=BODY_FACE, size=-12, color=TEXT,
         hover=ACCENT, bold=True),
    obj("ColorPicker_Cancel_Button", BACK, "Button", x=W - 156, y=H - 44, w=140, h=28, states=button_states(),
        tooltip="Keeps the colour as it was."),
    font("ColorPicker_Cancel_Button_Font", "ColorPicker_Cancel_Button", face=BODY_FACE, size=-12, color=TEXT,
         hover=ACCENT, bold=True),
]
