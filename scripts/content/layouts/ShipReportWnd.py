"""The ship report (CShipReportWnd): the model over a grid, the camera buttons, the owner's logo, the
object's name, twelve titled statistics, the description, four callout panels and Done. A full
screen."""
from layoutwriter import font, obj

from .common import (ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, dialog_panel_look, label,
                     panel_look)

PACKAGE = "ShipReportWnd"
SCREEN = "CShipReportWnd"
CUSTOM = ["ModelViewWindow", "CameraControl"]
W, H = 1024, 768
BACK = "ShipReport_Back"
STATS_X = 640
# Callout panels: two left of the model, two right of it.
CALLOUTS = [(24, 120), (420, 120), (420, 400), (24, 400)]


def callout(k, x, y):
    back = f"ShipCallout_Back_{k}"
    return [obj(back, BACK, "Frame", x=x, y=y, w=190, h=64, states={"Mouse away": panel_look(190, 64, inner=True)}),
            *label(f"ShipCallout_Title_{k}", back, 8, 4, 174, h=18, size=-12, colour=ACCENT),
            *label(f"ShipCallout_Description_Title_{k}", back, 8, 24, 174, h=36, size=-10, colour=TEXT)]


def stat(i):
    y = 110 + (i - 1) * 26
    return [*label(f"ShipReport_Title_{i}", BACK, STATS_X, y, 130, h=22, colour=TEXT_SECONDARY),
            *label(f"ShipReport_Value_{i}", BACK, STATS_X + 134, y, W - STATS_X - 168, h=22, align=2)]


OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": dialog_panel_look(W, H)},
        scripts={"Object.Width": "System.ScreenWidth", "Object.Height": "System.ScreenHeight"}),
    obj("ShipReport_Title", BACK, "StaticString", x=24, y=14, w=500, h=28),
    font("ShipReport_Title_Font", "ShipReport_Title", face=TITLE_FACE, size=-20, color=TEXT, align=0),
    obj("ShipReport_Name_Title", BACK, "StaticString", x=88, y=54, w=520, h=30),
    font("ShipReport_Name_Title_Font", "ShipReport_Name_Title", face=TITLE_FACE, size=-17, color=ACCENT, align=0),
    obj("ShipReport_Race_Logo", BACK, "PictureFrame", x=24, y=46, w=48, h=48),
    obj("ShipReport_Model_Frame", BACK, "Frame", x=24, y=100, w=600, h=480,
        states={"Mouse away": panel_look(600, 480, inner=True)}),
    obj("ShipReport_Modle_Viewer", BACK, "ModelViewWindow", x=28, y=104, w=592, h=472),
    obj("ShipReport_Camera_Window", BACK, "CameraControl", x=24, y=590, w=208, h=74),
    obj("ShipReport_Stats_Frame", BACK, "Frame", x=STATS_X - 8, y=100, w=W - STATS_X - 16, h=326,
        states={"Mouse away": panel_look(W - STATS_X - 16, 326, inner=True)}),
    *[row for i in range(1, 13) for row in stat(i)],
    obj("ShipReport_Description_Frame", BACK, "Frame", x=STATS_X - 8, y=436, w=W - STATS_X - 16, h=H - 500,
        states={"Mouse away": panel_look(W - STATS_X - 16, H - 500, inner=True)}),
    obj("Ship_Details_Description_Text", BACK, "FormattedText", x=STATS_X, y=442, w=W - STATS_X - 32, h=H - 512),
    font("Ship_Details_Description_Text_Font", "Ship_Details_Description_Text", face=BODY_FACE, size=-11, color=TEXT,
         align=0),
    *[row for k, (x, y) in enumerate(CALLOUTS, start=1) for row in callout(k, x, y)],
    obj("ShipReport_Done_Button", BACK, "Button", x=W - 24 - 134, y=H - 48, w=134, h=28, states=button_states(),
        tooltip="Closes the report."),
    font("ShipReport_Done_Button_Font", "ShipReport_Done_Button", face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT,
         bold=True),
]
REQUIRED = [o["OBJID"] for o in OBJECTS if o["TAG"] != "Font" and not o["OBJID"].endswith("_Frame")
            and o["OBJID"] != BACK]
