"""One ship row of the planets and ships list (CShipListEntry): the ship's thumbnail, its name,
the one-line level, strength and sector summary, and the button that sends it to the
middle of the map view."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, button_states, label

PACKAGE = "ShipListEntryWnd"
SCREEN = "CShipListEntry"
CUSTOM = []
W, H = 320, 40
BACK = "Ship_Entry_Wnd_Back"

OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H),
    obj("Ship_Entry_Planet_Image", BACK, "PictureFrame", x=4, y=4, w=32, h=32),
    obj("Ship_Entry_Name_Title", BACK, "StaticString", x=42, y=2, w=210, h=16),
    font("Ship_Entry_Name_Title_Font", "Ship_Entry_Name_Title", face=BODY_FACE, size=-11, color=ACCENT, align=0,
         bold=True),
    *label("Ship_Entry_Details_Title", BACK, 42, 20, 210, h=16, colour=TEXT_SECONDARY, size=-9),
    obj("Ship_Entry_Center_Button", BACK, "Button", x=W - 62, y=8, w=56, h=24, states=button_states(24),
        tooltip="Sends the ship to the middle of the map view, as far as its range allows."),
    font("Ship_Entry_Center_Button_Font", "Ship_Entry_Center_Button", face=BODY_FACE, size=-10, color=TEXT,
         hover=ACCENT, bold=True),
]
REQUIRED = [o["OBJID"] for o in OBJECTS if o["TAG"] != "Font"]
