"""One trade-route slot of the trade page (CTradeRouteListEntry): its rank, home planet,
destination, current value and the value it may reach."""
from layoutwriter import obj

from .common import TEXT, TEXT_SECONDARY, label, panel_look

PACKAGE = "TradeRouteListEntry"
SCREEN = "CTradeRouteListEntry"
CUSTOM = []
W, H = 418, 28
BACK = "TradeRouteListEntryBG"

OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    *label("Rank", BACK, 6, 5, 24, h=18, colour=TEXT_SECONDARY, align=2),
    *label("HomePlanet", BACK, 38, 5, 140, h=18, colour=TEXT),
    *label("Destination", BACK, 184, 5, 140, h=18, colour=TEXT),
    *label("CurrentValue", BACK, 330, 5, 40, h=18, colour=TEXT, align=2),
    *label("MaxValue", BACK, 374, 5, 38, h=18, colour=TEXT_SECONDARY, align=2),
]
REQUIRED = [BACK, "Rank", "HomePlanet", "Destination", "CurrentValue", "MaxValue"]
