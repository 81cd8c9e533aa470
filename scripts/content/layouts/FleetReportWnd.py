"""The fleet report: the verdict, each side's owner with its logo, the table of thirteen figures
with the two fleets as its column heads, each side's grid of lost ships, and Close
(CFleetReportWnd). The container is centred; the screen reaches its right and bottom edges."""
from layoutwriter import font, obj

from .common import (ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, dialog_panel_look, label,
                     panel_look)

PACKAGE = "FleetReportWnd"
SCREEN = "CFleetReportWnd"
CUSTOM = []
W, H = 720, 560
X, Y = (1024 - W) // 2, (768 - H) // 2
BACK = "FleetReport_Container"
REQUIRED = (["FleetReport_Container", "FleetReport_Close_Button", "FleetReport_Title",
             "FleetReport_Fleet_Table_Stat_Title", "FleetReport_Fleet_Table_List_Back"]
            + [f"{name}_{n}" for n in (1, 2) for name in
               ("FleetReport_Fleet_Name_Title", "FleetReport_Fleet_Logo_Image", "FleetReport_Collum_Name_Title",
                "FleetReport_Collum_Name_Image", "FleetReport_Ships_Title", "FleetReport_Ships_Grid_Back")])
TABLE_W = 440
GRID_X = 16 + TABLE_W + 16
GRID_W = W - GRID_X - 16

OBJECTS = [
    obj(BACK, tag="Frame", x=X, y=Y, w=W, h=H, states={"Mouse away": dialog_panel_look(W, H)}),
    *label("FleetReport_Title", BACK, 16, 10, W - 32, 32, size=-22, face=TITLE_FACE, align=1),
]
for n, x in ((1, 16), (2, W // 2 + 8)):
    OBJECTS += [obj(f"FleetReport_Fleet_Logo_Image_{n}", BACK, "PictureFrame", x=x, y=48, w=32, h=32),
                *label(f"FleetReport_Fleet_Name_Title_{n}", BACK, x + 40, 54, W // 2 - 64, 22, size=-14)]
OBJECTS += [
    *label("FleetReport_Fleet_Table_Stat_Title", BACK, 16, 92, TABLE_W, 20, colour=ACCENT),
    obj("FleetReport_Collum_Name_Image_1", BACK, "PictureFrame", x=216, y=114, w=20, h=20),
    *label("FleetReport_Collum_Name_Title_1", BACK, 240, 114, 100, 20, colour=TEXT_SECONDARY),
    obj("FleetReport_Collum_Name_Image_2", BACK, "PictureFrame", x=336, y=114, w=20, h=20),
    *label("FleetReport_Collum_Name_Title_2", BACK, 360, 114, 96, 20, colour=TEXT_SECONDARY),
    obj("FleetReport_Table_Frame", BACK, "Frame", x=16, y=138, w=TABLE_W, h=H - 196,
        states={"Mouse away": panel_look(TABLE_W, H - 196, inner=True)}),
    obj("FleetReport_Fleet_Table_List_Back", "FleetReport_Table_Frame", "CustomListBox", x=4, y=4, w=TABLE_W - 8,
        h=H - 204),
]
for n, y in ((1, 92), (2, 92 + (H - 150) // 2)):
    grid_h = (H - 150) // 2 - 32
    OBJECTS += [*label(f"FleetReport_Ships_Title_{n}", BACK, GRID_X, y, GRID_W, 20, colour=ACCENT),
                obj(f"FleetReport_Ships_Grid_Back_{n}", BACK, "CustomListBox", x=GRID_X, y=y + 22, w=GRID_W, h=grid_h)]
OBJECTS += [
    obj("FleetReport_Close_Button", BACK, "Button", x=W - 146, y=H - 44, w=130, h=28, states=button_states(),
        tooltip="Closes the report."),
    font("FleetReport_Close_Button_Font", "FleetReport_Close_Button", face=BODY_FACE, size=-12, color=TEXT,
         hover=ACCENT, bold=True),
]
