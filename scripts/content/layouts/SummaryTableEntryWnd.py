"""One civilization's row of a summary score table (CSummaryTableEntryWnd): its logo and five
columns, tinted in its colour."""
from layoutwriter import obj

from .common import TEXT, label, panel_look
from .SummaryTableWnd import COLUMN_W, COLUMN_X

PACKAGE = "SummaryTableEntryWnd"
SCREEN = "CSummaryTableEntryWnd"
CUSTOM = []
W, H = 960, 48
BACK = "Summary_Entry_Back"

OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("Summary_Entry_Collum_Logo", BACK, "PictureFrame", x=12, y=4, w=40, h=40),
    *[row for i, x in enumerate(COLUMN_X)
      for row in label(f"Summary_Entry_Collum_Title_{i}", BACK, x, 14, COLUMN_W, 20, colour=TEXT)],
]
REQUIRED = [BACK, "Summary_Entry_Collum_Logo", *[f"Summary_Entry_Collum_Title_{i}" for i in range(5)]]
