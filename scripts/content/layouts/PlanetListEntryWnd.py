"""One planet row of the planets and ships list (CPlanetListEntry): picture, name and class,
population and morale, the project and shipyard lines with their turns and progress bars, and the
shield icon of a defended planet."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, label

PACKAGE = "PlanetListEntryWnd"
SCREEN = "CPlanetListEntry"
CUSTOM = []
W, H = 320, 62
BACK = "Planet_Entry_Wnd_Back"


def bar(name, x, y, w):
    # A display-only bar: the track, and the fill its value sets.
    return obj(name, BACK, "StatusBar", x=x, y=y, w=w, h=5, maximum=100,
               states={"Mouse away": look(Picture(f"PlanetEntry_Track_{w}x5.png", (w, 5), "entry")),
                       "Mouse down": look(Picture(f"PlanetEntry_Bar_{w}x5.png", (w, 5), "solid",
                                                  colours=[ACCENT]))})


OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H),
    obj("Planet_Entry_Planet_Image", BACK, "PictureFrame", x=4, y=4, w=40, h=40),
    obj("Planet_Entry_Shield_Icon", BACK, "Frame", x=30, y=32, w=14, h=14,
        states={"Mouse away": look(Picture("PlanetContext_shield_20.png", (20, 20), "icon", colours=[ACCENT],
                                           symbol="shield"))}),
    obj("Planet_Entry_Name_Title", BACK, "StaticString", x=48, y=2, w=150, h=16),
    font("Planet_Entry_Name_Title_Font", "Planet_Entry_Name_Title", face=BODY_FACE, size=-11, color=ACCENT, align=0,
         bold=True),
    *label("Planet_Entry_Leval_Title", BACK, 200, 2, 20, h=16, colour=TEXT_SECONDARY),
    *label("Planet_Entry_Pop_Title", BACK, 4, 46, 58, h=14, colour=TEXT_SECONDARY, size=-9),
    *label("Planet_Entry_Pop_Value", BACK, 62, 46, 60, h=14, size=-9),
    *label("Planet_Entry_Morale_Title", BACK, 224, 2, 46, h=16, colour=TEXT_SECONDARY, size=-9),
    *label("Planet_Entry_Morale_Value", BACK, 270, 2, 46, h=16, size=-9),
    *label("Plenet_Entry_Project_Title", BACK, 48, 18, 220, h=14, size=-9),
    *label("Plenet_Entry_Project_Value", BACK, 270, 18, 46, h=14, colour=TEXT_SECONDARY, size=-9),
    bar("Plenet_Entry_Project_Status", 48, 32, W - 54),
    *label("Plenet_Entry_Shipyard_Title", BACK, 126, 38, 142, h=14, size=-9),
    *label("Plenet_Entry_Shipyard_Value", BACK, 270, 38, 46, h=14, colour=TEXT_SECONDARY, size=-9),
    bar("Plenet_Entry_Shipyard_Status", 126, 53, W - 132),
]
REQUIRED = [o["OBJID"] for o in OBJECTS if o["TAG"] != "Font"]
