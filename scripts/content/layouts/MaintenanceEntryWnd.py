"""One upkeep row of the leases page (CDomesticMaintenanceEntry): the item's picture, its name and
its upkeep per week."""
from layoutwriter import obj

from .common import TEXT, TEXT_SECONDARY, label, panel_look

PACKAGE = "MaintenanceEntryWnd"
SCREEN = "CDomesticMaintenanceEntry"
CUSTOM = []
W, H = 728, 28
BACK = "Lease_Maintence_Entry"

OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("Lease_Maintence_Icon", BACK, "PictureFrame", x=4, y=2, w=24, h=24),
    *label("Lease_Maintence_Title", BACK, 36, 5, 460, h=18, colour=TEXT),
    *label("Lease_Maintence_Cost_Title", BACK, 504, 5, W - 512, h=18, colour=TEXT_SECONDARY, align=2),
]
REQUIRED = [BACK, "Lease_Maintence_Icon", "Lease_Maintence_Title", "Lease_Maintence_Cost_Title"]
