"""The race selection page: the 13 portraits, the chosen race's picture, name, homeworld, logo,
description, abilities, starting technologies, political party and super ability, and the race's
colony ship turning in a model view (CRaceWnd)."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import (ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, label, panel_look)

PACKAGE = "RaceWnd"
SCREEN = "CRaceWnd"
CUSTOM = ["ModelViewWindow"]
SLOTS = 13
REQUIRED = (["Back", "Next", "Race_Back", "Race_Title", "Race_Name_Title", "Name_Value", "Race_Homeworld_Title",
             "Race_Homeworld_Value", "Race_Logo_Picture", "Race_Description_Text", "Selected_Race_PictureFrame",
             "Race_Abilities_Title", "Race_Abilities_LB", "Race_Tech_Title", "Race_Tech_LB", "Race_PolParty_Title",
             "Race_PolParty_Logo", "Race_Political_FText", "Race_Super_Title", "Race_Super_Value",
             "Abulity_Details_Button", "Race_Model_Window"]
            + [f"Race_PictureFrame_{n}" for n in range(1, SLOTS + 1)]
            + [f"Race_Picture_Back_{n}" for n in range(1, SLOTS + 1)])

FULL = {"Object.Width": "System.ScreenWidth", "Object.Height": "System.ScreenHeight"}
STRIP_W, STRIP_H, CELL = 13 * 74 + 12, 96, 74
DETAIL_W, DETAIL_H = 944, 540


def centred(w, top):
    return {"Object.Left": f"System.ScreenWidth/2-{w // 2}", "Object.Top": top}


OBJECTS = [
    obj("Race_Back", tag="Frame", w=1024, h=768, scripts=FULL,
        states={"Mouse away": look(Picture("Setup_Back.png", (512, 384), "backdrop"))}),
    obj("Race_Title", "Race_Back", "StaticString", x=0, y=16, w=1024, h=36,
        scripts={"Object.Width": "System.ScreenWidth"}),
    font("Race_Title_Font", "Race_Title", face=TITLE_FACE, size=-24, color=TEXT),
    obj("Race_Strip_Panel", "Race_Back", "Frame", x=(1024 - STRIP_W) // 2, y=58, w=STRIP_W, h=STRIP_H,
        scripts=centred(STRIP_W, "System.ScreenHeight/2-326"), states={"Mouse away": panel_look(STRIP_W, STRIP_H)}),
]
for n in range(1, SLOTS + 1):
    x = 8 + (n - 1) * CELL
    OBJECTS += [
        obj(f"Race_Picture_Back_{n}", "Race_Strip_Panel", "Button", x=x, y=8, w=70, h=80, states=button_states(80)),
        obj(f"Race_PictureFrame_{n}", f"Race_Picture_Back_{n}", "PictureFrame", x=3, y=8, w=64, h=64),
    ]
OBJECTS += [
    obj("Race_Detail_Panel", "Race_Back", "Frame", x=40, y=166, w=DETAIL_W, h=DETAIL_H,
        scripts=centred(DETAIL_W, "System.ScreenHeight/2-218"), states={"Mouse away": panel_look(DETAIL_W, DETAIL_H)}),
    obj("Selected_Race_PictureFrame", "Race_Detail_Panel", "PictureFrame", x=16, y=16, w=200, h=200),
    obj("Race_Logo_Picture", "Race_Detail_Panel", "PictureFrame", x=232, y=16, w=64, h=64),
    *label("Race_Name_Title", "Race_Detail_Panel", 312, 16, 120, 20, colour=TEXT_SECONDARY),
    *label("Name_Value", "Race_Detail_Panel", 312, 36, 300, 26, size=-16, face=TITLE_FACE),
    *label("Race_Homeworld_Title", "Race_Detail_Panel", 312, 68, 120, 20, colour=TEXT_SECONDARY),
    *label("Race_Homeworld_Value", "Race_Detail_Panel", 432, 68, 180, 20),
    obj("Race_Description_Text", "Race_Detail_Panel", "FormattedText", x=232, y=100, w=380, h=116),
    obj("Race_Model_Frame", "Race_Detail_Panel", "Frame", x=624, y=16, w=304, h=200,
        states={"Mouse away": panel_look(304, 200, inner=True)}),
    obj("Race_Model_Window", "Race_Detail_Panel", "ModelViewWindow", x=628, y=20, w=296, h=192),
    font("Race_Description_Font", "Race_Description_Text", face=BODY_FACE, size=-11, color=TEXT, align=0),
    *label("Race_Super_Title", "Race_Detail_Panel", 16, 232, 200, 20, colour=ACCENT),
    *label("Race_Super_Value", "Race_Detail_Panel", 16, 254, 200, 20),
    obj("Abulity_Details_Button", "Race_Detail_Panel", "Button", x=16, y=278, w=120, h=26, states=button_states(),
        tooltip="What the super ability does."),
    font("Abulity_Details_Button_Font", "Abulity_Details_Button", face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT,
         bold=True),
    *label("Race_PolParty_Title", "Race_Detail_Panel", 16, 320, 200, 20, colour=ACCENT),
    obj("Race_PolParty_Logo", "Race_Detail_Panel", "PictureFrame", x=16, y=344, w=48, h=48),
    obj("Race_Political_FText", "Race_Detail_Panel", "FormattedText", x=72, y=344, w=144, h=176),
    font("Race_Political_Font", "Race_Political_FText", face=BODY_FACE, size=-11, color=TEXT_SECONDARY, align=0),
    *label("Race_Abilities_Title", "Race_Detail_Panel", 232, 232, 300, 20, colour=ACCENT),
    obj("Race_Abilities_LB", "Race_Detail_Panel", "ListBox", x=232, y=256, w=340, h=264,
        states={"Mouse away": panel_look(340, 264, inner=True)}),
    font("Race_Abilities_Font", "Race_Abilities_LB", face=BODY_FACE, size=-11, color=TEXT, align=0),
    *label("Race_Tech_Title", "Race_Detail_Panel", 588, 232, 300, 20, colour=ACCENT),
    obj("Race_Tech_LB", "Race_Detail_Panel", "ListBox", x=588, y=256, w=340, h=264,
        states={"Mouse away": panel_look(340, 264, inner=True)}),
    font("Race_Tech_Font", "Race_Tech_LB", face=BODY_FACE, size=-11, color=TEXT, align=0),
    obj("Back", "Race_Back", "Button", x=40, y=768 - 56, w=160, h=28, states=button_states(),
        scripts={"Object.Top": "System.ScreenHeight-56"}, tooltip="Returns to the galaxy setup."),
    font("Back_Font", "Back", face=TITLE_FACE, size=-14, color=TEXT, hover=ACCENT),
    obj("Next", "Race_Back", "Button", x=1024 - 200, y=768 - 56, w=160, h=28, states=button_states(),
        scripts={"Object.Left": "System.ScreenWidth-200", "Object.Top": "System.ScreenHeight-56"},
        tooltip="Opens this race in the race designer, to look it over or change it."),
    font("Next_Font", "Next", face=TITLE_FACE, size=-14, color=TEXT, hover=ACCENT),
]
