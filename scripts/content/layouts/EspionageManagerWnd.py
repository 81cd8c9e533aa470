"""The domestic screen's espionage page (CDomesticEspionageWnd): the pool of agents drawn as
icons with the Place button, the spending on espionage with its slider and the next agent's
training, and the lists of foreign agents at home and of our agents abroad with the Eliminate and
Recover buttons."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, button_states, label, panel_look

PACKAGE = "EspionageManagerWnd"
SCREEN = "CDomesticEspionageWnd"
CUSTOM = []
W, H = 776, 490
BACK = "Espionage_Page_Back"
THUMB = look(Picture("SliderThumb.png", (12, 20), "solid", colours=[(0x48, 0xC6, 0xFF)]))
LIST_W, LIST_H = 370, 176
LEFT, RIGHT = 12, 394
BAR_W = 200


def button(name, x, y, w=150, tip=None):
    return [obj(name, BACK, "Button", x=x, y=y, w=w, h=30, states=button_states(30), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


def agent_list(title, value, name, x):
    return [*label(title, BACK, x, 248, 250, h=20, size=-13, colour=ACCENT),
            *label(value, BACK, x + LIST_W - 60, 248, 60, h=20, colour=TEXT, align=2),
            obj(f"{name}_Frame", BACK, "Frame", x=x, y=272, w=LIST_W, h=LIST_H + 8,
                states={"Mouse away": panel_look(LIST_W, LIST_H + 8)}),
            obj(name, BACK, "CustomListBox", x=x + 4, y=276, w=LIST_W - 8, h=LIST_H)]


OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    # The pool of agents.
    *label("Espionage_Agents_Title", BACK, LEFT, 10, 250, h=22, size=-14, colour=ACCENT),
    *label("Espionage_Agents_Value", BACK, LEFT + 260, 10, 110, h=22, size=-14, colour=TEXT, align=2),
    obj("Espionage_Agents_Pictorgraph", BACK, "Pictograph", x=LEFT, y=40, w=LIST_W, h=40, minimum=0, maximum=1),
    *label("Espionage_Place_Discription_Title", BACK, LEFT, 90, LIST_W, h=40, colour=TEXT_SECONDARY),
    *button("Espionage_Place_Button", LEFT, 136, tip="Chooses a planet on the map for an agent."),
    # The spending.
    *label("Espionage_Spending_Title", BACK, RIGHT, 10, 250, h=22, size=-14, colour=ACCENT),
    *label("Espionage_Spending_Value", BACK, RIGHT + 220, 10, 150, h=22, size=-13, colour=TEXT, align=2),
    *label("Espionage_Slider_Title", BACK, RIGHT, 44, 200, h=18, colour=TEXT_SECONDARY),
    *label("Espionage_Slider_Value", BACK, RIGHT + 300, 44, 70, h=18, colour=TEXT, align=2),
    obj("Espionage_Slider_Back", BACK, "Slider", x=RIGHT, y=72, w=BAR_W + 100, h=12, maximum=25,
        states={"Mouse away": panel_look(BAR_W + 100, 12, inner=True)}),
    obj("Espionage_Slider_Back_Thumb", "Espionage_Slider_Back", "Tab", x=0, y=-4, w=12, h=20,
        states={"Mouse away": THUMB}),
    *label("Espionage_Spending_Time_Title", BACK, RIGHT, 104, 200, h=18, colour=TEXT_SECONDARY),
    *label("Espionage_Race_Agents_Value", BACK, RIGHT + 220, 104, 150, h=18, colour=TEXT, align=2),
    obj("Espionage_Race_Agents_Status", BACK, "StatusBar", x=RIGHT, y=132, w=BAR_W + 100, h=12, maximum=100,
        states={"Mouse away": look(Picture(f"Espionage_Bar_Track_{BAR_W + 100}x12.png", (BAR_W + 100, 12), "entry")),
                "Mouse down": look(Picture(f"Espionage_Bar_{BAR_W + 100}x12.png", (BAR_W + 100, 12), "solid",
                                           colours=[0x48C6FF]))}),
    # The agents.
    *agent_list("Espionage_Foreign_Agents_Title", "Espionage_Foreign_Agents_Value", "Espionage_Foreign_Agents_List",
                LEFT),
    *agent_list("Espionage_Our_Agents_Title", "Espionage_Our_Agents_Value", "Espionage_Our_Agents_List", RIGHT),
    *button("Espionage_Eliminate_Button", LEFT, 272 + LIST_H + 16, tip="Removes the chosen foreign agent."),
    *button("Espionage_Recover_Button", RIGHT, 272 + LIST_H + 16, tip="Calls the chosen agent home."),
]
REQUIRED = [BACK, "Espionage_Agents_Title", "Espionage_Foreign_Agents_Title", "Espionage_Our_Agents_Title",
            "Espionage_Spending_Title", "Espionage_Spending_Time_Title", "Espionage_Slider_Title",
            "Espionage_Place_Button", "Espionage_Recover_Button", "Espionage_Eliminate_Button",
            "Espionage_Place_Discription_Title", "Espionage_Agents_Value", "Espionage_Foreign_Agents_Value",
            "Espionage_Our_Agents_Value", "Espionage_Spending_Value", "Espionage_Race_Agents_Value",
            "Espionage_Slider_Value", "Espionage_Foreign_Agents_List", "Espionage_Our_Agents_List",
            "Espionage_Agents_Pictorgraph", "Espionage_Race_Agents_Status", "Espionage_Slider_Back"]
