"""The statistics graph screen (CMainGraphWnd): the title and purpose, twelve statistic toggles
each with its colour swatch and an All toggle, the line-graph control with its date and value
labels, the timeline spinner with the whole-history and current buttons, a note and Done. The
screen covers the map area."""
from layoutwriter import font, look, obj

from .common import (ACCENT, BODY_FACE, BODY_SIZE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, dialog_panel_look,
                     label, panel_look, spinner)
from pictures import Picture

PACKAGE = "GraphsWnd"
SCREEN = "CMainGraphWnd"
CUSTOM = ["GraphWnd"]
W, H = 1024, 768
BACK = "Graphs_Screen_Back"
GRAPH_X, GRAPH_Y, GRAPH_W, GRAPH_H = 280, 96, 720, 500
SWATCH = Picture("GraphSwatch.png", (16, 16), "solid", colours=[(255, 255, 255)])


def toggle(n, y):
    name = f"Graphs_Desplay_Button_{n}"
    return [obj(f"Graphs_Desplay_Color_Swatch_{n}", BACK, "Frame", x=24, y=y + 6, w=16, h=16,
                states={"Mouse away": look(SWATCH, hueshift=True)}),
            obj(name, BACK, "Button", x=48, y=y, w=200, h=28, states=button_states()),
            font(f"{name}_Font", name, face=BODY_FACE, size=-11, color=TEXT, hover=ACCENT, bold=True)]


def button(name, x, y, w, tip):
    return [obj(name, BACK, "Button", x=x, y=y, w=w, h=28, states=button_states(), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-11, color=TEXT, hover=ACCENT, bold=True)]


OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": dialog_panel_look(W, H)}),
    *label("Graphs_Header_Back_Title", BACK, 16, 10, 600, 30, size=-20, colour=TEXT, face=TITLE_FACE),
    *label("Graphs_Screen_Discription_Title", BACK, 16, 44, 820, 22, colour=TEXT_SECONDARY),
    *label("Graphs_Desplay_Button_Title", BACK, 24, 72, 224, 22, size=-13, colour=ACCENT),
    *[row for n in range(1, 14) for row in toggle(n, 96 + (n - 1) * 36)],
    obj("Graphs_Graph_Frame", BACK, "Frame", x=GRAPH_X - 4, y=GRAPH_Y - 4, w=GRAPH_W + 8, h=GRAPH_H + 8,
        states={"Mouse away": panel_look(GRAPH_W + 8, GRAPH_H + 8)}),
    obj("Graphs_Graph_Window", BACK, "GraphWnd", x=GRAPH_X, y=GRAPH_Y, w=GRAPH_W, h=GRAPH_H),
    *label("Graphs_Grid_Top_Left_Value", BACK, GRAPH_X - 84, GRAPH_Y, 72, h=18, colour=TEXT_SECONDARY, align=2),
    *label("Graphs_Grid_Bottom_Left_Value", BACK, GRAPH_X - 84, GRAPH_Y + GRAPH_H - 18, 72, h=18,
           colour=TEXT_SECONDARY, align=2),
    *label("Graphs_Left_Date_Value", BACK, GRAPH_X, GRAPH_Y + GRAPH_H + 6, 240, h=18, colour=TEXT_SECONDARY),
    *label("Graphs_Right_Date_Value", BACK, GRAPH_X + GRAPH_W - 240, GRAPH_Y + GRAPH_H + 6, 240, h=18,
           colour=TEXT_SECONDARY, align=2),
    *label("Graphs_Timeline_Title", BACK, GRAPH_X, 636, 120, h=24, size=-12, colour=ACCENT),
    *spinner("Graphs_Timeline_Spinner_Back", BACK, GRAPH_X + 124, 636, 240, tip="How many past weeks show."),
    *button("Graphs_Button_View_1", GRAPH_X + 380, 634, 140, "Shows the whole game."),
    *button("Graphs_Button_View_2", GRAPH_X + 530, 634, 140, "Shows the last week."),
    obj("Graphs_FormattedText_Back", BACK, "FormattedText", x=GRAPH_X, y=672, w=GRAPH_W - 160, h=60),
    font("Graphs_FormattedText_Font", "Graphs_FormattedText_Back", face=BODY_FACE, size=BODY_SIZE,
         color=TEXT_SECONDARY, align=0),
    *button("Graphs_Button_Close", W - 16 - 140, H - 44, 140, "Returns to the galaxy map."),
]
REQUIRED = [BACK, "Graphs_Header_Back_Title", "Graphs_Timeline_Title", "Graphs_Desplay_Button_Title",
            "Graphs_Screen_Discription_Title", "Graphs_Graph_Window", "Graphs_Timeline_Spinner_Back",
            "Graphs_Left_Date_Value", "Graphs_Right_Date_Value", "Graphs_Grid_Bottom_Left_Value",
            "Graphs_Grid_Top_Left_Value", "Graphs_Button_Close", "Graphs_FormattedText_Back", "Graphs_Button_View_1",
            "Graphs_Button_View_2", *[f"Graphs_Desplay_Button_{n}" for n in range(1, 14)],
            *[f"Graphs_Desplay_Color_Swatch_{n}" for n in range(1, 14)]]
