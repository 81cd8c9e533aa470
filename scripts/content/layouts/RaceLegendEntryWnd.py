"""One row of the race legend (CRaceLegendEntryWnd): an empire's logo and name; the row takes the
empire's colour as its tint."""
from layoutwriter import obj

from .common import label, panel_look

PACKAGE = "RaceLegendEntryWnd"
SCREEN = "CRaceLegendEntryWnd"
CUSTOM = []
W, H = 280, 36
BACK = "Ledgend_Listbox_Entry_Back"

OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("Ledgend_Listbox_Entry_Logo", BACK, "PictureFrame", x=4, y=4, w=28, h=28),
    *label("Ledgend_Listbox_Name_Title", BACK, 40, 8, W - 48, 20, size=-12),
]
REQUIRED = [BACK, "Ledgend_Listbox_Entry_Logo", "Ledgend_Listbox_Name_Title"]
