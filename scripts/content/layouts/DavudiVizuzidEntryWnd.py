"""One option row of the council vote (CDavudiVizuzidEntryWnd): a check box, the option's letter
and its text."""
from layoutwriter import obj

from .common import ACCENT, TEXT, checkbox, label, panel_look

PACKAGE = "DavudiVizuzidEntryWnd"
SCREEN = "CDavudiVizuzidEntryWnd"
CUSTOM = []
W, H = 584, 32
BACK = "DV_Vote_Entry_Back"

OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    checkbox("DV_Vote_Checkbox", BACK, 8, 7, tip="Votes for this option."),
    *label("DV_Vote_Entry_Letter", BACK, 34, 6, 24, 20, size=-13, colour=ACCENT),
    *label("DV_Vote_Entry_Title", BACK, 60, 6, W - 68, 20, size=-12, colour=TEXT),
]
REQUIRED = [BACK, "DV_Vote_Checkbox", "DV_Vote_Entry_Letter", "DV_Vote_Entry_Title"]
