"""The graph side panel (CGraphContextWnd): the statistic's name over a small line-graph control, and
a column of six buttons to switch the statistic beside it. The panel takes the size of its back,
which is the main screen's context area."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, TEXT, button_states, label, panel_look

PACKAGE = "GraphContextWnd"
SCREEN = "CGraphContextWnd"
CUSTOM = ["GraphWnd"]
W, H = 420, 160
GRAPH_W = 282
BACK = "Graph_Window"
BUTTONS = [f"Graph_Button_{n}" for n in range(1, 7)]


def button(n):
    name = BUTTONS[n]
    x, y = GRAPH_W + 18, 6 + n * 25
    return [obj(name, BACK, "Button", x=x, y=y, w=W - GRAPH_W - 26, h=24, states=button_states(24)),
            font(f"{name}_Font", name, face=BODY_FACE, size=-10, color=TEXT, hover=ACCENT, bold=True)]


OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H)}),
    *label("Graph_Name_Title", BACK, 12, 6, GRAPH_W - 12, 20, size=-13, colour=ACCENT),
    obj("Graph_Graph_Frame", BACK, "Frame", x=10, y=28, w=GRAPH_W, h=124,
        states={"Mouse away": panel_look(GRAPH_W, 124, inner=True)}),
    obj("Graph_Graph_Window", BACK, "GraphWnd", x=14, y=32, w=GRAPH_W - 8, h=116),
    *[row for n in range(6) for row in button(n)],
]
REQUIRED = [BACK, "Graph_Graph_Window", "Graph_Name_Title", *BUTTONS]
