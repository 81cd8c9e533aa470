"""The race designer's personality page: the behaviour, five sliders for natural abilities,
aggression, finances, ethics and processing effort, the special ability and the race's generated
description (CCustomPersonalityWnd)."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import (ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, entry_look_any, label,
                     panel_look)

PACKAGE = "CustomPersonalityWnd"
SCREEN = "CCustomPersonalityWnd"
CUSTOM = []
BACK = "CustomRace_Personality_Back"
# (stem, scale marks by number, maximum)
SLIDERS = [("Abilities", {1: 0, 2: 0.5, 3: 1}, 100), ("Aggression", {0: 0, 1: 1}, 100),
           ("Money", {0: 0, 1: 0.5, 2: 1}, 190), ("Alignment", {1: 0, 2: 0.5, 3: 1}, 100),
           ("CPU", {1: 0, 2: 0.5, 3: 1}, 100)]
DESCRIPTIONS = ["Personality_Behavior_Disctiption_Title", "Personality_Abilities_Discription_Title",
                "Personality_Aggression_Discription_Title", "Personality_Money_Discription_Title",
                "Personality_Alignment_Discription_Title", "Personality_CPU_Discription_Title"]
REQUIRED = ([BACK, "Personality_Title", "Personality_Behavior_Tile", "Personality_Special_Title",
             "Personality_Behavior_Spinner_Back", "Personality_Special_Disctiption_Spinner_Back",
             "Personality_Special_Disctiption_Title", "Personality_Race_Logo", "Personality_Discription_FText"]
            + DESCRIPTIONS
            + [f"Personality_{s}_Title" for s, _, _ in SLIDERS]
            + [f"Personality_{s}_Slider_Back" for s, _, _ in SLIDERS]
            + [f"Personality_{s}_Value" for s, _, _ in SLIDERS]
            + [f"Personality_{s}_Percent_Title_{n}" for s, marks, _ in SLIDERS for n in marks])
W, H = 728, 588
THUMB = look(Picture("SliderThumb.png", (12, 20), "solid", colours=[(0x48, 0xC6, 0xFF)]))


def spinner(name, x, y, w):
    return [obj(name, BACK, "Spinner", x=x, y=y, w=w, h=24, states={"Mouse away": entry_look_any(w, 24)}),
            obj(f"{name}_Down", name, "Button", x=0, y=0, w=24, h=24, states=button_states(24)),
            obj(f"{name}_Value", name, "StaticString", x=24, y=0, w=w - 48, h=24),
            font(f"{name}_Font", f"{name}_Value", face=BODY_FACE, size=-12, color=TEXT),
            obj(f"{name}_Up", name, "Button", x=w - 24, y=0, w=24, h=24, states=button_states(24))]


def text(name, x, y, w, h, colour=TEXT_SECONDARY, size=-10):
    return [obj(name, BACK, "FormattedText", x=x, y=y, w=w, h=h),
            font(f"{name}_Font", name, face=BODY_FACE, size=size, color=colour, align=0)]


OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H)}),
    *label("Personality_Title", BACK, 16, 10, W - 120, 28, size=-18, face=TITLE_FACE),
    obj("Personality_Race_Logo", BACK, "PictureFrame", x=W - 80, y=8, w=64, h=64),
    *label("Personality_Behavior_Tile", BACK, 16, 48, 200, 20, colour=ACCENT),
    *spinner("Personality_Behavior_Spinner_Back", 216, 46, 220),
    *text("Personality_Behavior_Disctiption_Title", 452, 44, 180, 40),
]
for row, (stem, marks, maximum) in enumerate(SLIDERS):
    y = 92 + row * 64
    slider = f"Personality_{stem}_Slider_Back"
    OBJECTS += [
        *label(f"Personality_{stem}_Title", BACK, 16, y + 4, 196, 20, colour=ACCENT),
        obj(slider, BACK, "Slider", x=216, y=y + 8, w=220, h=12, maximum=maximum,
            states={"Mouse away": panel_look(220, 12, inner=True)}),
        obj(f"{slider}_Thumb", slider, "Tab", x=0, y=-4, w=12, h=20, states={"Mouse away": THUMB}),
        *label(f"Personality_{stem}_Value", BACK, 16, y + 24, 196, 18, colour=TEXT),
        *text(DESCRIPTIONS[row + 1], 452, y, 260, 56),
    ]
    for n, at in marks.items():
        OBJECTS += label(f"Personality_{stem}_Percent_Title_{n}", BACK, 216 + int(at * 160), y + 24, 64, 16,
                         colour=TEXT_SECONDARY, size=-9)
OBJECTS += [
    *label("Personality_Special_Title", BACK, 16, 416, 196, 20, colour=ACCENT),
    *spinner("Personality_Special_Disctiption_Spinner_Back", 216, 414, 220),
    *text("Personality_Special_Disctiption_Title", 452, 412, 260, 60),
    *text("Personality_Discription_FText", 16, 484, W - 32, 88, TEXT, -11),
]
