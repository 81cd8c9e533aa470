"""The summary's timeline page (CSummaryGraphWnd): the graph control with its date and value labels,
ten civilization logos in tinted frames as its legend and five buttons for the statistic."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, button_states, label, panel_look

PACKAGE = "SummaryGraphWnd"
SCREEN = "CSummaryGraphWnd"
CUSTOM = ["GraphWnd"]
W, H = 992, 610
BACK = "Summary_Graphs_Back"
GRAPH_X, GRAPH_Y, GRAPH_W, GRAPH_H = 96, 24, 720, 460
BUTTONS = ["Summary_Graphs_Military_Button", "Summary_Population_Button", "Summary_Research_Button",
           "Summary_Manufacturing_Button", "Summary_Influence_Button"]
LOGO = 40


def button(name, x, y, w):
    return [obj(name, BACK, "Button", x=x, y=y, w=w, h=28, states=button_states()),
            font(f"{name}_Font", name, face=BODY_FACE, size=-11, color=TEXT, hover=ACCENT, bold=True)]


def logo(i):
    x, y = GRAPH_X + GRAPH_W + 24 + (i % 2) * (LOGO + 16), GRAPH_Y + (i // 2) * (LOGO + 16)
    frame = f"Summary_Graphs_Logo_Container_{i}"
    return [obj(frame, BACK, "Frame", x=x, y=y, w=LOGO + 8, h=LOGO + 8,
                states={"Mouse away": panel_look(LOGO + 8, LOGO + 8)}),
            obj(f"Summary_Graphs_Logo_{i}", frame, "PictureFrame", x=4, y=4, w=LOGO, h=LOGO)]


OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("Summary_Graph_Frame", BACK, "Frame", x=GRAPH_X - 4, y=GRAPH_Y - 4, w=GRAPH_W + 8, h=GRAPH_H + 8,
        states={"Mouse away": panel_look(GRAPH_W + 8, GRAPH_H + 8)}),
    obj("Summary_Graph_Window", BACK, "GraphWnd", x=GRAPH_X, y=GRAPH_Y, w=GRAPH_W, h=GRAPH_H),
    *label("Summary_Grid_Top_Left_Value", BACK, 8, GRAPH_Y, GRAPH_X - 16, h=18, colour=TEXT_SECONDARY, align=2),
    *label("Summary_Grid_Bottom_Left_Value", BACK, 8, GRAPH_Y + GRAPH_H - 18, GRAPH_X - 16, h=18,
           colour=TEXT_SECONDARY, align=2),
    *label("Summary_Left_Date_Value", BACK, GRAPH_X, GRAPH_Y + GRAPH_H + 6, 240, h=18, colour=TEXT_SECONDARY),
    *label("Summary_Right_Date_Value", BACK, GRAPH_X + GRAPH_W - 240, GRAPH_Y + GRAPH_H + 6, 240, h=18,
           colour=TEXT_SECONDARY, align=2),
    *[row for i in range(10) for row in logo(i)],
    *[row for i, name in enumerate(BUTTONS) for row in button(name, GRAPH_X + i * 146, H - 64, 138)],
]
REQUIRED = [BACK, "Summary_Graph_Window", "Summary_Left_Date_Value", "Summary_Right_Date_Value",
            "Summary_Grid_Bottom_Left_Value", "Summary_Grid_Top_Left_Value", *BUTTONS,
            *[f"Summary_Graphs_Logo_{i}" for i in range(10)],
            *[f"Summary_Graphs_Logo_Container_{i}" for i in range(10)]]
