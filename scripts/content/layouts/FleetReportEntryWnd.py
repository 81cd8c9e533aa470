"""One row of the fleet report's table: the figure's label and the two sides' values
(CFleetReportEntryWnd)."""
from layoutwriter import obj

from .common import TEXT, TEXT_SECONDARY, label

PACKAGE = "FleetReportEntryWnd"
SCREEN = "CFleetReportEntryWnd"
CUSTOM = []
REQUIRED = ["FleetReport_Entry_Back", "FleetReport_Entry_Collum_Title_1", "FleetReport_Entry_Collum_Title_2",
            "FleetReport_Entry_Collum_Title_3"]
W, H = 430, 22

OBJECTS = [
    obj("FleetReport_Entry_Back", tag="Frame", w=W, h=H, no_image=True),
    *label("FleetReport_Entry_Collum_Title_1", "FleetReport_Entry_Back", 4, 2, 190, 18, colour=TEXT_SECONDARY),
    *label("FleetReport_Entry_Collum_Title_2", "FleetReport_Entry_Back", 200, 2, 110, 18, colour=TEXT),
    *label("FleetReport_Entry_Collum_Title_3", "FleetReport_Entry_Back", 320, 2, 106, 18, colour=TEXT),
]
