"""The domestic screen's leases and maintenance page (CDomesticLeaseAndMaintWnd): the leases with
their weekly total and the Pay button, and the upkeep list (ships or improvements) with its
weekly total, the two mode buttons and Decommission."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, TEXT, button_states, label, panel_look

PACKAGE = "EconomicLeaseWnd"
SCREEN = "CDomesticLeaseAndMaintWnd"
CUSTOM = []
W, H = 776, 490
BACK = "Lease_Window_Back"


def button(name, x, y, w=150, tip=None):
    return [obj(name, BACK, "Button", x=x, y=y, w=w, h=30, states=button_states(30), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    *label("Lease_Lease_Title", BACK, 12, 10, 300, h=22, size=-14, colour=ACCENT),
    *label("Lease_Lease_Value", BACK, W - 312, 10, 300, h=22, colour=TEXT, align=2),
    obj("Lease_Lease_Frame", BACK, "Frame", x=12, y=36, w=W - 24, h=150,
        states={"Mouse away": panel_look(W - 24, 150)}),
    obj("Lease_Lease_List_Back", BACK, "CustomListBox", x=20, y=42, w=W - 40, h=138),
    *button("Lease_Lease_Pay_Button", W - 12 - 150, 192, tip="Pays the rest of the chosen lease at once."),
    *label("Lease_Maintence_Title", BACK, 12, 232, 300, h=22, size=-14, colour=ACCENT),
    *label("Lease_Maintence_Value", BACK, W - 312, 232, 300, h=22, colour=TEXT, align=2),
    obj("Lease_Maintence_Frame", BACK, "Frame", x=12, y=258, w=W - 24, h=180,
        states={"Mouse away": panel_look(W - 24, 180)}),
    obj("Lease_Maintence_List_Back", BACK, "CustomListBox", x=20, y=264, w=W - 40, h=168),
    *button("Lease_Maintence_Ships_Button", 12, 446, tip="Lists the ships' upkeep."),
    *button("Lease_Improvement_Ships_Button", 170, 446, tip="Lists the improvements' upkeep."),
    *button("Lease_Maintence_Decomission_Button", W - 12 - 150, 446, tip="Gives up the marked items."),
]
REQUIRED = [BACK, "Lease_Lease_List_Back", "Lease_Lease_Title", "Lease_Lease_Value", "Lease_Lease_Pay_Button",
            "Lease_Maintence_List_Back", "Lease_Maintence_Title", "Lease_Maintence_Value",
            "Lease_Maintence_Decomission_Button", "Lease_Maintence_Ships_Button", "Lease_Improvement_Ships_Button"]
