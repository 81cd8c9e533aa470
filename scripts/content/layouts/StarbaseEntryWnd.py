"""One choice row of the starbase screen: a starbase kind or a module, with its picture, name, ability
text and the weapon, defence and assistance icons (CStarbaseEntryWnd)."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import BODY_FACE, TEXT, TEXT_SECONDARY, panel_look

PACKAGE = "StarbaseEntryWnd"
SCREEN = "CStarbaseEntryWnd"
CUSTOM = []
W, H = 440, 56
BACK = "StarBase_Entry_Back"
ICONS = [("Starbase_Entry_Beam", "bolt", 0x48C6FF), ("Starbase_Entry_Missile", "arrow", 0xFF9F48),
         ("Starbase_Entry_Mass", "circle", 0xC8D060)]
DEFENCE_ICONS = [("Starbase_Entry_Shield", "shield", 0x48C6FF), ("Starbase_Entry_Point", "cross", 0xFF9F48),
                 ("Starbase_Entry_Armor", "square", 0xC8D060)]


def icon(name, parent, x, symbol, colour):
    return obj(name, parent, "Frame", x=x, y=0, w=16, h=16,
               states={"Mouse away": look(Picture(f"StarbaseEntry_{symbol}_16.png", (16, 16), "icon",
                                                  colours=[colour], symbol=symbol))})


OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("Starbase_Entry_Image", BACK, "PictureFrame", x=4, y=4, w=48, h=48),
    obj("Starbase_Entry_Name_Title", BACK, "StaticString", x=60, y=4, w=280, h=18),
    font("Starbase_Entry_Name_Title_Font", "Starbase_Entry_Name_Title", face=BODY_FACE, size=-12, color=TEXT, align=0,
         bold=True),
    obj("Starbase_Entry_Details_Title", BACK, "StaticString", x=60, y=24, w=W - 68, h=28),
    font("Starbase_Entry_Details_Title_Font", "Starbase_Entry_Details_Title", face=BODY_FACE, size=-10,
         color=TEXT_SECONDARY, align=0),
    obj("Starbase_Entry_Wep_Back", BACK, "Frame", x=W - 80, y=4, w=56, h=16, no_image=True),
    *[icon(n, "Starbase_Entry_Wep_Back", i * 20, s, c) for i, (n, s, c) in enumerate(ICONS)],
    obj("Starbase_Entry_Def_Back", BACK, "Frame", x=W - 80, y=4, w=56, h=16, no_image=True),
    *[icon(n, "Starbase_Entry_Def_Back", i * 20, s, c) for i, (n, s, c) in enumerate(DEFENCE_ICONS)],
    obj("Starbase_Entry_Ship_Assist_Icon", BACK, "Frame", x=W - 20, y=4, w=16, h=16,
        states={"Mouse away": look(Picture("StarbaseEntry_assist_16.png", (16, 16), "icon", colours=[0x7CD67C],
                                           symbol="chevron"))}),
]
REQUIRED = [o["OBJID"] for o in OBJECTS if o["TAG"] != "Font"]
