"""One row of the stacked ships list (CStackedEntryWnd): a ship's, fleet's or other object's
thumbnail, its name and its logistics. Only the frame shows hover and selection."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import BODY_FACE, TEXT, TEXT_SECONDARY

PACKAGE = "StackedEntryWnd"
SCREEN = "CStackedEntryWnd"
CUSTOM = []
# As wide as the list less its scroll bar.
W, H = 184, 24
BACK = "Stacked_Entry_Back"


def frame_states():
    def picture(state):
        return Picture(f"Stacked_Entry_{state}.png", (W, H), "button", state=state)

    return {"Mouse away": look(picture("normal"), hueshift=True), "Mouse over": look(picture("over")),
            "Mouse down": look(picture("down"))}


OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H),
    obj("Stacked_Entry_Ship_Frame_1", BACK, "Frame", x=0, y=0, w=W, h=H, states=frame_states()),
    obj("Stacked_Entry_Ship_Thumb_1", BACK, "PictureFrame", x=3, y=3, w=18, h=18),
    obj("Stacked_Entry_Name_1", BACK, "StaticString", x=26, y=4, w=W - 70, h=16),
    font("Stacked_Entry_Name_1_Font", "Stacked_Entry_Name_1", face=BODY_FACE, size=-10, color=TEXT, align=0),
    obj("Stacked_Entry_Logistics_Value_1", BACK, "StaticString", x=W - 42, y=4, w=38, h=16),
    font("Stacked_Entry_Logistics_Value_1_Font", "Stacked_Entry_Logistics_Value_1", face=BODY_FACE, size=-10,
         color=TEXT_SECONDARY, align=2),
]
REQUIRED = [o["OBJID"] for o in OBJECTS if o["TAG"] != "Font"]
