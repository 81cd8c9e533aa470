"""The civilization manager's events page (CCivManagerEventWnd): the empire's logo, the eight
filter images with their titles (a click switches one, a right click leaves only that one), the
three column headings and the list of dated messages."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, label, panel_look

PACKAGE = "CivEventWnd"
SCREEN = "CCivManagerEventWnd"
CUSTOM = []
W, H = 992, 610
BACK = "CivManager_Event_Back"
# The filter symbols, in filter order: diplomacy, research, ships, dialogue, planets, combat,
# espionage, trade.
FILTER_SYMBOLS = ["star", "bolt", "arrow", "diamond", "circle", "cross", "eye", "hexagon"]


def filter_row(k):
    x = 72 + (k % 4) * 170
    y = 8 + (k // 4) * 28
    n = k + 1
    return [obj(f"CivManager_Event_Filter_Image_{n}", BACK, "Button", x=x, y=y, w=24, h=24,
                states={"Mouse away": look(Picture(f"CivEvent_Filter_{FILTER_SYMBOLS[k]}_24.png", (24, 24), "icon",
                                                   colours=[0xFFFFFF], symbol=FILTER_SYMBOLS[k]), hueshift=True)},
                tooltip="Shows or hides these messages; a right click shows only these."),
            *label(f"CivManager_Event_Filter_Title_{n}", BACK, x + 30, y + 2, 136, h=20)]


OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("CivManager_Event_Logo", BACK, "PictureFrame", x=8, y=8, w=48, h=48),
    *[row for k in range(8) for row in filter_row(k)],
    *label("CivManager_Event_Date_Filter", BACK, 16, 72, 150, h=20, colour=ACCENT),
    *label("CivManager_Event_Type_Filter", BACK, 170, 72, 40, h=20, colour=ACCENT),
    *label("CivManager_Event_Discription_Filter", BACK, 214, 72, 600, h=20, colour=ACCENT),
    obj("CivManager_Event_List_Back", BACK, "CustomListBox", x=8, y=96, w=W - 16, h=H - 104),
]
REQUIRED = [BACK, "CivManager_Event_Logo", "CivManager_Event_List_Back", "CivManager_Event_Date_Filter",
            "CivManager_Event_Type_Filter", "CivManager_Event_Discription_Filter",
            *[f"CivManager_Event_Filter_Image_{n}" for n in range(1, 9)],
            *[f"CivManager_Event_Filter_Title_{n}" for n in range(1, 9)]]
