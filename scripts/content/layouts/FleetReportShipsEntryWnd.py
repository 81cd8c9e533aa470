"""One lost ship of a side's grid on the fleet report: its thumbnail (CFleetReportShipsEntryWnd)."""
from layoutwriter import obj

from .common import panel_look

PACKAGE = "FleetReportShipsEntryWnd"
SCREEN = "CFleetReportShipsEntryWnd"
CUSTOM = []
REQUIRED = ["FleetCombat_Ships_Entry_Back", "FleetCombat_Ships_Entry_Picture"]
W, H = 56, 48

OBJECTS = [
    obj("FleetCombat_Ships_Entry_Back", tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("FleetCombat_Ships_Entry_Picture", "FleetCombat_Ships_Entry_Back", "PictureFrame", x=4, y=4, w=W - 8,
        h=H - 8),
]
