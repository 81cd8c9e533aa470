"""The domestic screen's trade page (CDomesticTradeWnd): the twelve route slots, the selected
route's figures beside its home planet turning, the overall trade income with the race's logo,
the trade mini map, and the Cancel route and Show all buttons (the domestic screen's Done closes it)."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, BODY_SIZE, TEXT, TEXT_SECONDARY, button_states, label, panel_look

PACKAGE = "DomesticTradeWnd"
SCREEN = "CDomesticTradeWnd"
CUSTOM = ["MiniMap", "ModelViewWindow"]
W, H = 776, 490
BACK = "DTrade_BG"
LIST_W, LIST_H = 430, 12 * 28 + 8
RIGHT = 12 + LIST_W + 16
RIGHT_W = W - RIGHT - 12
MAP = 200


def button(name, x, y, w=140, tip=None):
    return [obj(name, BACK, "Button", x=x, y=y, w=w, h=30, states=button_states(30), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    *label("DTrade_Routes_Title", BACK, 12, 10, 300, h=22, size=-14, colour=ACCENT),
    obj("DTrade_Route_Frame", BACK, "Frame", x=12, y=60, w=LIST_W, h=LIST_H + 8,
        states={"Mouse away": panel_look(LIST_W, LIST_H + 8)}),
    obj("DTrade_Route_ListBox", BACK, "CustomListBox", x=16, y=64, w=LIST_W - 8, h=LIST_H),
    *label("DTrade_Routes_None_Title", BACK, 24, 80, LIST_W - 24, h=40, colour=TEXT_SECONDARY),
    *button("DTrade_Kill_Route_Button", 12, 64 + LIST_H + 18, tip="Cancels the chosen trade route."),
    *button("DTrade_Show_All_Routes_Button", 164, 64 + LIST_H + 18, w=160,
            tip="Shows every known empire's trade routes on the map, or only your own."),
    # The selected route.
    *label("DTrade_Stats_Title", BACK, RIGHT, 10, RIGHT_W, h=22, size=-14, colour=ACCENT),
    obj("DTrade_Planet_Model", BACK, "ModelViewWindow", x=RIGHT, y=40, w=96, h=96),
    obj("DTrade_Stats_Category_Titles", BACK, "FormattedText", x=RIGHT + 104, y=40, w=100, h=110),
    font("DTrade_Stats_Category_Titles_Font", "DTrade_Stats_Category_Titles", face=BODY_FACE, size=BODY_SIZE,
         color=TEXT_SECONDARY, align=0),
    obj("DTrade_Stats_Category_Values", BACK, "FormattedText", x=RIGHT + 208, y=40, w=RIGHT_W - 208, h=110),
    font("DTrade_Stats_Category_Values_Font", "DTrade_Stats_Category_Values", face=BODY_FACE, size=BODY_SIZE,
         color=TEXT, align=0),
    # The overall income.
    obj("DTrade_Race_Icon_Image", BACK, "PictureFrame", x=RIGHT, y=160, w=32, h=32),
    *label("DTrade_Overall_Title", BACK, RIGHT + 40, 158, RIGHT_W - 40, h=18, colour=TEXT_SECONDARY),
    *label("DTrade_Overall_Value", BACK, RIGHT + 40, 176, RIGHT_W - 40, h=20, size=-13, colour=TEXT),
    # The mini map.
    *label("DTrade_TradeMiniMap_Title", BACK, RIGHT, 204, RIGHT_W, h=20, colour=ACCENT),
    obj("DTrade_MiniMap", BACK, "MiniMap", x=RIGHT + (RIGHT_W - MAP) // 2, y=228, w=MAP, h=MAP),
]
REQUIRED = [BACK, "DTrade_Route_ListBox", "DTrade_Routes_None_Title", "DTrade_Stats_Title", "DTrade_Overall_Title",
            "DTrade_TradeMiniMap_Title", "DTrade_Kill_Route_Button", "DTrade_Show_All_Routes_Button",
            "DTrade_Stats_Category_Titles", "DTrade_Stats_Category_Values",
            "DTrade_MiniMap", "DTrade_Planet_Model", "DTrade_Race_Icon_Image", "DTrade_Overall_Value"]
