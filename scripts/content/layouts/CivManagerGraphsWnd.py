"""The civilization manager's graphs page (CCivManagerGraphsWnd): the twelve statistic buttons,
the line-graph control with its date and value labels, the timeline spinner and the buttons that
show the whole history or the current values, and the legend button."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, button_states, label, panel_look, spinner

PACKAGE = "CivManagerGraphsWnd"
SCREEN = "CCivManagerGraphsWnd"
CUSTOM = ["GraphWnd"]
W, H = 992, 610
BACK = "Graphs_Screen_Background"
GRAPH_X, GRAPH_Y, GRAPH_W, GRAPH_H = 240, 40, 720, 460


def button(name, x, y, w, h=28, tip=None):
    return [obj(name, BACK, "Button", x=x, y=y, w=w, h=h, states=button_states(h), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-11, color=TEXT, hover=ACCENT, bold=True)]


OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    *label("Graphs_Desplay_Button_Title", BACK, 16, 12, 200, h=22, size=-13, colour=ACCENT),
    *[row for i in range(12) for row in button(f"Graphs_Desplay_Button_{i + 1}", 16, 40 + i * 34, 200)],
    *button("Graphs_Ledgend_Button", 16, 40 + 12 * 34 + 8, 200, tip="Which colour is which civilization."),
    obj("Graphs_Graph_Frame", BACK, "Frame", x=GRAPH_X - 4, y=GRAPH_Y - 4, w=GRAPH_W + 8, h=GRAPH_H + 8,
        states={"Mouse away": panel_look(GRAPH_W + 8, GRAPH_H + 8)}),
    obj("Graphs_Graph_Window", BACK, "GraphWnd", x=GRAPH_X, y=GRAPH_Y, w=GRAPH_W, h=GRAPH_H),
    *label("Graphs_Grid_Top_Left_Value", BACK, GRAPH_X - 80, GRAPH_Y, 72, h=18, colour=TEXT_SECONDARY, align=2),
    *label("Graphs_Grid_Bottom_Left_Value", BACK, GRAPH_X - 80, GRAPH_Y + GRAPH_H - 18, 72, h=18,
           colour=TEXT_SECONDARY, align=2),
    *label("Graphs_Left_Date_Value", BACK, GRAPH_X, GRAPH_Y + GRAPH_H + 6, 200, h=18, colour=TEXT_SECONDARY),
    *label("Graphs_Right_Date_Value", BACK, GRAPH_X + GRAPH_W - 200, GRAPH_Y + GRAPH_H + 6, 200, h=18,
           colour=TEXT_SECONDARY, align=2),
    *label("Graphs_Timeline_Title", BACK, GRAPH_X, 546, 120, h=24, size=-12, colour=ACCENT),
    *spinner("Graphs_Timeline_Spinner_Back", BACK, GRAPH_X + 124, 546, 240, tip="How many past weeks show."),
    *button("Graphs_Button_View_1", GRAPH_X + 380, 544, 140, tip="Shows the whole history."),
    *button("Graphs_Button_View_2", GRAPH_X + 530, 544, 140, tip="Shows the current values."),
]
REQUIRED = [BACK, "Graphs_Graph_Window", "Graphs_Desplay_Button_Title", "Graphs_Ledgend_Button",
            *[f"Graphs_Desplay_Button_{i}" for i in range(1, 13)], "Graphs_Timeline_Spinner_Back",
            "Graphs_Left_Date_Value", "Graphs_Right_Date_Value", "Graphs_Grid_Bottom_Left_Value",
            "Graphs_Grid_Top_Left_Value", "Graphs_Button_View_1", "Graphs_Button_View_2", "Graphs_Timeline_Title"]
