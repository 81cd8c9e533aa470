"""One story of the news window (CGNNEntryWnd): its picture over an optional background and its
text."""
from layoutwriter import obj

from .common import TEXT, label, panel_look

PACKAGE = "GNNEntryWnd"
SCREEN = "CGNNEntryWnd"
CUSTOM = []
REQUIRED = ["GNN_Report_Back", "GNN_Story_Picture", "GNN_Story_BG_Picture", "GNN_Report_Title"]

W, H = 520, 64

OBJECTS = [
    obj("GNN_Report_Back", tag="Frame", x=0, y=0, w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("GNN_Story_BG_Picture", "GNN_Report_Back", "PictureFrame", x=6, y=6, w=52, h=52),
    obj("GNN_Story_Picture", "GNN_Report_Back", "PictureFrame", x=6, y=6, w=52, h=52),
    *label("GNN_Report_Title", "GNN_Report_Back", 68, 8, W - 80, 48, colour=TEXT),
]
