"""The graph side panel (CGraphContextWnd): the statistic's name over a small line-graph control and
six buttons to switch the statistic. The panel takes the size of its back."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, TEXT, button_states, label, panel_look

PACKAGE = "GraphContextWnd"
SCREEN = "CGraphContextWnd"
CUSTOM = ["GraphWnd"]
W, H = 300, 330
BACK = "Graph_Window"
BUTTONS = [f"Graph_Button_{n}" for n in range(1, 7)]


def button(n):
    name = BUTTONS[n]
    x, y = 12 + (n % 3) * 94, 250 + (n // 3) * 34
    return [obj(name, BACK, "Button", x=x, y=y, w=88, h=28, states=button_states()),
            font(f"{name}_Font", name, face=BODY_FACE, size=-10, color=TEXT, hover=ACCENT, bold=True)]


OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H)}),
    *label("Graph_Name_Title", BACK, 12, 8, W - 24, 22, size=-13, colour=ACCENT),
    obj("Graph_Graph_Frame", BACK, "Frame", x=10, y=34, w=W - 20, h=206,
        states={"Mouse away": panel_look(W - 20, 206, inner=True)}),
    obj("Graph_Graph_Window", BACK, "GraphWnd", x=14, y=38, w=W - 28, h=198),
    *[row for n in range(6) for row in button(n)],
]
REQUIRED = [BACK, "Graph_Graph_Window", "Graph_Name_Title", *BUTTONS]
