"""One ship of a side's list on the fleet battle screen: its thumbnail and the red damage bar that
rises over it (CFleetCombatShipsEntryWnd). The bar's picture is as large as its place: the entry
shortens the bar from the top and the picture is cut to it. The bar is see-through, so a badly
damaged or destroyed ship is still known by its picture."""
from layoutwriter import look, obj
from pictures import Picture

from .common import panel_look

PACKAGE = "FleetCombatShipsEntry"
SCREEN = "CFleetCombatShipsEntryWnd"
CUSTOM = []
REQUIRED = ["FleetCombat_Ships_Entry_Back", "FleetCombat_Ships_Entry_Picture", "FleetCombat_Ships_Entry_Status"]
W, H = 56, 48

OBJECTS = [
    obj("FleetCombat_Ships_Entry_Back", tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("FleetCombat_Ships_Entry_Picture", "FleetCombat_Ships_Entry_Back", "PictureFrame", x=4, y=4, w=W - 8,
        h=H - 8),
    obj("FleetCombat_Ships_Entry_Status", "FleetCombat_Ships_Entry_Back", "Frame", x=4, y=4, w=W - 8, h=H - 8,
        states={"Mouse away": look(Picture("FleetCombatDamage.png", (W - 8, H - 8), "solid",
                                           colours=[(0xFF, 0xFF, 0xFF)], alpha=150), hueshift=True)}),
]
