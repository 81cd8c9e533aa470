"""The mining base side panel (CMiningBaseContextWnd), a page of the main screen's context area: the
base's model, name, owner's logo, target colony, bonus and distance, module and level, the next
module's time, progress and cost with its description, a zone-of-control warning, and the buttons
Decommission, Rename and Change Colony. The panel takes the frame's size and sits at 0,0."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, label, panel_look

PACKAGE = "MiningBaseContextWnd"
SCREEN = "CMiningBaseContextWnd"
CUSTOM = ["ModelViewWindow"]
W, H = 420, 160
BACK = "Miningbase_Context_Back"
BAR_W = 120


def button(name, x, y, w, tip):
    return [obj(name, BACK, "Button", x=x, y=y, w=w, h=24, states=button_states(24), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-10, color=TEXT, hover=ACCENT, bold=True)]


def row(title, value, y, x=112, w=172):
    return [*label(title, BACK, x, y, 70, h=16, colour=TEXT_SECONDARY),
            *label(value, BACK, x + 72, y, w - 72, h=16)]


OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H)}),
    obj("Miningbase_Model_Frame", BACK, "Frame", x=6, y=6, w=100, h=100,
        states={"Mouse away": panel_look(100, 100, inner=True)}),
    obj("Miningbase_Modelview", BACK, "ModelViewWindow", x=8, y=8, w=96, h=96),
    obj("Miningbase_Race_Logo", BACK, "PictureFrame", x=10, y=10, w=24, h=24),
    obj("Miningbase_Name_Title", BACK, "StaticString", x=112, y=6, w=200, h=20),
    font("Miningbase_Name_Title_Font", "Miningbase_Name_Title", face=TITLE_FACE, size=-14, color=ACCENT, align=0),
    obj("Miningbase_Moral_Picture", BACK, "PictureFrame", x=W - 96, y=4, w=24, h=24),
    *row("Miningbase_Colony_Title", "Miningbase_Colony_Value", 30),
    *row("Miningbase_Bonus_Title", "Miningbase_Bonus_Value", 48),
    *row("Miningbase_Distance_Title", "Miningbase_Distance_Value", 66),
    *row("Miningbase_Level_Title", "Miningbase_Level_Value", 84),
    *label("Miningbase_Type_Title", BACK, 112, 102, 172, h=16, colour=TEXT),
    *label("Miningbase_Upgrade_Title", BACK, 290, 30, W - 296, h=16, colour=TEXT_SECONDARY),
    *label("Fleet_Context_Stats_Title3", BACK, 290, 48, W - 296, h=16),
    *label("Miningbase_Time_Title", BACK, 290, 66, 56, h=16, colour=TEXT_SECONDARY),
    *label("Miningbase_Time_Value", BACK, 346, 66, W - 352, h=16),
    obj("Miningbase_Statusbar", BACK, "StatusBar", x=290, y=84, w=BAR_W, h=6, maximum=100,
        states={"Mouse away": look(Picture(f"Mining_Bar_Track_{BAR_W}x6.png", (BAR_W, 6), "entry")),
                "Mouse down": look(Picture(f"Mining_Bar_{BAR_W}x6.png", (BAR_W, 6), "solid", colours=[ACCENT]))}),
    *label("Miningbase_Cost_Title", BACK, 290, 94, 56, h=16, colour=TEXT_SECONDARY),
    *label("Miningbase_Cost_Value", BACK, 346, 94, W - 352, h=16),
    obj("Miningbase_Discription_Title", BACK, "StaticString", x=290, y=110, w=W - 296, h=18),
    font("Miningbase_Discription_Title_Font", "Miningbase_Discription_Title", face=BODY_FACE, size=-10,
         color=TEXT_SECONDARY, align=0),
    *button("Miningbase_Name_Decom_Button", 6, H - 30, 130, "Gives the base up."),
    *button("Miningbase_Name_Rename_Button", 142, H - 30, 130, "Gives the base a new name."),
    *button("Miningbase_Colony_Change_Button", 278, H - 30, 136, "Chooses the colony the base serves."),
]
REQUIRED = [o["OBJID"] for o in OBJECTS if o["TAG"] != "Font" and not o["OBJID"].endswith("_Model_Frame")]
