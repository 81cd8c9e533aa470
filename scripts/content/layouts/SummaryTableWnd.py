"""The summary's score table page (CSummaryTableWnd): five column headings over the list of
civilization rows."""
from layoutwriter import obj

from .common import ACCENT, label, panel_look

PACKAGE = "SummaryTableWnd"
SCREEN = "CSummaryTableWnd"
CUSTOM = []
W, H = 992, 610
BACK = "Summary_Table_Container"
# The columns' places, shared with the row layout.
COLUMN_X = [72, 252, 432, 612, 792]
COLUMN_W = 172

OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    *[row for i, x in enumerate(COLUMN_X)
      for row in label(f"Summary_Table_Collum_Title_{i}", BACK, x + 8, 14, COLUMN_W, 22, size=-12, colour=ACCENT)],
    obj("Summary_Table_Listbox", BACK, "CustomListBox", x=8, y=44, w=W - 16, h=H - 52),
]
REQUIRED = [BACK, "Summary_Table_Listbox", *[f"Summary_Table_Collum_Title_{i}" for i in range(5)]]
