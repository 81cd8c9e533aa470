"""One target row of the ship upgrade screen (CUpgradeShipEntryWnd): the candidate design's
thumbnail and name, and the change of attack, defense, hit points and speed from the source."""
from layoutwriter import obj

from .common import TEXT, TEXT_SECONDARY, label, panel_look

PACKAGE = "UpgradeEntryWnd"
SCREEN = "CUpgradeShipEntryWnd"
CUSTOM = []
W, H = 284, 56
BACK = "Upgrade_Entry_Back"

OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("Upgrade_Entry_Ship_Picture", BACK, "PictureFrame", x=4, y=4, w=48, h=48),
    *label("Upgrade_Entry_Ship_Name_Title", BACK, 60, 6, W - 66, h=20, size=-12, colour=TEXT),
    *label("Upgrade_Entry_Ship_Value", BACK, 60, 28, W - 66, h=20, size=-10, colour=TEXT_SECONDARY),
]
REQUIRED = [o["OBJID"] for o in OBJECTS if o["TAG"] != "Font"]
