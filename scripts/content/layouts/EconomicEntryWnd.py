"""One row of the economic page's income or expense list (CEconomicEntryWnd): a label and an
amount of money."""
from layoutwriter import obj

from .common import TEXT, TEXT_SECONDARY, label

PACKAGE = "EconomicEntryWnd"
SCREEN = "CEconomicEntryWnd"
CUSTOM = []
W, H = 350, 18
BACK = "Economic_Entry"

OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H),
    *label("Economic_Entry_Title", BACK, 6, 1, 210, h=16, colour=TEXT_SECONDARY),
    *label("Economic_Entry_Value", BACK, 220, 1, W - 226, h=16, colour=TEXT, align=2),
]
REQUIRED = [BACK, "Economic_Entry_Title", "Economic_Entry_Value"]
