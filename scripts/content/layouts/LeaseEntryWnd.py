"""One lease of the leases page (CDomesticLeaseEntry): the leased item's picture, the payment per
week, the pay-off sum and the weeks left."""
from layoutwriter import obj

from .common import TEXT, TEXT_SECONDARY, label, panel_look

PACKAGE = "LeaseEntryWnd"
SCREEN = "CDomesticLeaseEntry"
CUSTOM = []
W, H = 728, 28
BACK = "Lease_Entry_Container"

OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("Lease_Entry_Icon", BACK, "PictureFrame", x=4, y=2, w=24, h=24),
    *label("Lease_Entry_Title", BACK, 36, 5, 220, h=18, colour=TEXT),
    *label("Lease_Entry_Payoff_Title", BACK, 264, 5, 240, h=18, colour=TEXT_SECONDARY),
    *label("Lease_Entry_Remaining_Title", BACK, 512, 5, W - 520, h=18, colour=TEXT_SECONDARY, align=2),
]
REQUIRED = [BACK, "Lease_Entry_Icon", "Lease_Entry_Title", "Lease_Entry_Payoff_Title", "Lease_Entry_Remaining_Title"]
