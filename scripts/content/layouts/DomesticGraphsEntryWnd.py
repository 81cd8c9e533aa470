"""One comparison row of the statistics page (CDomesticGraphsEntryWnd): the rating's title and two
vertical bars growing up from a shared base line, each under its civilization's logo."""
from layoutwriter import look, obj
from pictures import Picture

from .common import TEXT, label, panel_look

PACKAGE = "DomesticGraphsEntryWnd"
SCREEN = "CDomesticGraphsEntryWnd"
CUSTOM = []
W, H = 340, 40
BACK = "Economic_Graphs_Entry_Back"
BAR_Y, BAR_H = 3, 34
# The bar picture stretches over any height: nine-sliced with 2 px caps.
BAR_CAPS = {"TILESTARTX": 2, "TILEENDX": 2, "TILESTARTY": 2, "TILEENDY": 2}

OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    *label("Economic_Graphs_Entry_Title", BACK, 8, 9, 180, h=22, size=-12, colour=TEXT),
    obj("Economic_Graphs_Entry_Bar_Logo_1", BACK, "PictureFrame", x=196, y=8, w=24, h=24),
    obj("Economic_Graphs_Entry_Bar_Status_1", BACK, "Frame", x=226, y=BAR_Y, w=28, h=BAR_H,
        states={"Mouse away": look(Picture("DomesticGraphs_Bar.png", (16, 16), "solid", colours=[0xFFFFFF]),
                                   hueshift=True, tiling=BAR_CAPS)}),
    obj("Economic_Graphs_Entry_Bar_Logo_2", BACK, "PictureFrame", x=262, y=8, w=24, h=24),
    obj("Economic_Graphs_Entry_Bar_Status_2", BACK, "Frame", x=292, y=BAR_Y, w=28, h=BAR_H,
        states={"Mouse away": look(Picture("DomesticGraphs_Bar.png", (16, 16), "solid", colours=[0xFFFFFF]),
                                   hueshift=True, tiling=BAR_CAPS)}),
]
REQUIRED = [BACK, "Economic_Graphs_Entry_Title", "Economic_Graphs_Entry_Bar_Logo_1",
            "Economic_Graphs_Entry_Bar_Logo_2", "Economic_Graphs_Entry_Bar_Status_1",
            "Economic_Graphs_Entry_Bar_Status_2"]
