"""A slider option of the options screen: title, slider and the value shown beside it
(CSliderOptionsEntryWnd and CNotchSliderOptionsEntryWnd)."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import BODY_FACE, TEXT, TEXT_SECONDARY, panel_look

PACKAGE = "OptionsEntrySliderWnd"
SCREEN = "CSliderOptionsEntryWnd"
CUSTOM = []
REQUIRED = ["Options_Entry_Slider_Back", "Options_Entry_Slider", "Options_Entry_Slider_Title",
            "Options_Entry_Slider_Value"]
W, H = 300, 46
THUMB = look(Picture("SliderThumb.png", (12, 20), "solid", colours=[(0x48, 0xC6, 0xFF)]))

OBJECTS = [
    obj("Options_Entry_Slider_Back", tag="Frame", w=W, h=H),
    obj("Options_Entry_Slider_Title", "Options_Entry_Slider_Back", "StaticString", x=8, y=2, w=W - 16, h=18),
    font("Options_Entry_Slider_Title_Font", "Options_Entry_Slider_Title", face=BODY_FACE, size=-12, color=TEXT,
         align=0),
    obj("Options_Entry_Slider", "Options_Entry_Slider_Back", "Slider", x=12, y=26, w=200, h=12, maximum=100,
        states={"Mouse away": panel_look(200, 12, inner=True)}),
    obj("Options_Entry_Slider_Thumb", "Options_Entry_Slider", "Tab", x=0, y=-4, w=12, h=20,
        states={"Mouse away": THUMB}),
    obj("Options_Entry_Slider_Value", "Options_Entry_Slider_Back", "StaticString", x=220, y=22, w=W - 228, h=20),
    font("Options_Entry_Slider_Value_Font", "Options_Entry_Slider_Value", face=BODY_FACE, size=-11,
         color=TEXT_SECONDARY, align=0),
]
