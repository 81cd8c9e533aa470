"""The custom race designer: the race's portrait and logo choosers, its name, leader and homeworld,
the six tabs over the property page that holds their pages, and the Back, Load, Clear, Save and
Done buttons (CCustomRaceWnd)."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import (ACCENT, TEXT, TEXT_SECONDARY, TITLE_FACE, BODY_FACE, button_states, entry_field, label,
                     panel_look)

PACKAGE = "CustomRaceWnd"
SCREEN = "CCustomRaceWnd"
CUSTOM = ["PropertyPage"]
TABS = ["CustomRace_Tab_Overview", "CustomRace_Tab_Abilities", "CustomRace_Tab_Tech", "CustomRace_Tab_Political",
        "CustomRace_Tab_Appearance", "CustomRace_Tab_Personality"]
BUTTONS = ["CustomRace_Back_Button", "CustomRace_Load_Button", "CustomRace_Clear_Button", "CustomRace_Save_Button",
           "CustomRace_Done_Button"]
REQUIRED = (["CustomRace_Screen_Back", "CustomRace_Title", "CustomRace_Empire_Title", "CustomRace_Leader_Title",
             "CustomRace_Home_Title", "CustomRace_Empire_Value", "CustomRace_Leader_Value", "CustomRace_Home_Value",
             "CustomRace_Picture_Back", "CustomRace_Logo_Back", "CustomRace_Property_Page"] + TABS + BUTTONS)

FULL = {"Object.Width": "System.ScreenWidth", "Object.Height": "System.ScreenHeight"}
LEFT_W, PAGE_W, PAGE_H = 232, 728, 588


def chooser(name, y, size, h):
    w = LEFT_W - 32
    return [
        obj(name, "CustomRace_Side_Panel", "ImageSelectWnd", x=16, y=y, w=w, h=h,
            states={"Mouse away": panel_look(w, h, inner=True)}),
        obj(f"{name}_Left", name, "Button", x=4, y=(h - 28) // 2, w=28, h=28, states=button_states()),
        obj(f"{name}_Slot", name, "PictureFrame", x=(w - size) // 2, y=(h - size) // 2, w=size, h=size),
        obj(f"{name}_Right", name, "Button", x=w - 32, y=(h - 28) // 2, w=28, h=28, states=button_states()),
    ]


def name_field(stem, y):
    return [*label(f"CustomRace_{stem}_Title", "CustomRace_Side_Panel", 16, y, LEFT_W - 32, 18,
                   colour=TEXT_SECONDARY),
            *entry_field(f"CustomRace_{stem}_Value", "CustomRace_Side_Panel", 16, y + 20, LEFT_W - 32, 26, 32),
            font(f"CustomRace_{stem}_Value_Font", f"CustomRace_{stem}_Value", face=BODY_FACE, size=-12, color=TEXT,
                 align=0, x=4)]


OBJECTS = [
    obj("CustomRace_Screen_Back", tag="Frame", w=1024, h=768, scripts=FULL,
        states={"Mouse away": look(Picture("Setup_Back.png", (512, 384), "backdrop"))}),
    obj("CustomRace_Title", "CustomRace_Screen_Back", "StaticString", x=0, y=16, w=1024, h=36,
        scripts={"Object.Width": "System.ScreenWidth"}),
    font("CustomRace_Title_Font", "CustomRace_Title", face=TITLE_FACE, size=-24, color=TEXT),
    obj("CustomRace_Side_Panel", "CustomRace_Screen_Back", "Frame", x=24, y=64, w=LEFT_W, h=PAGE_H + 32,
        states={"Mouse away": panel_look(LEFT_W, PAGE_H + 32)}),
    *chooser("CustomRace_Picture_Back", 16, 160, 176),
    *chooser("CustomRace_Logo_Back", 204, 64, 88),
    *name_field("Empire", 312),
    *name_field("Leader", 370),
    *name_field("Home", 428),
    obj("CustomRace_Property_Page", "CustomRace_Screen_Back", "PropertyPage", x=272, y=96 + 8, w=PAGE_W,
        h=PAGE_H),
]
for n, tab in enumerate(TABS):
    OBJECTS += [obj(tab, "CustomRace_Screen_Back", "Button", x=272 + n * 121, y=66, w=118, h=30,
                    states=button_states(), tooltip="Shows this page of the race."),
                font(f"{tab}_Font", tab, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]
for n, button in enumerate(BUTTONS):
    x = 24 + n * 176 if button != "CustomRace_Done_Button" else 1024 - 24 - 160
    OBJECTS += [obj(button, "CustomRace_Screen_Back", "Button", x=x, y=768 - 52, w=160, h=28,
                    states=button_states(), scripts={"Object.Top": "System.ScreenHeight-52"}),
                font(f"{button}_Font", button, face=TITLE_FACE, size=-14, color=TEXT, hover=ACCENT)]
