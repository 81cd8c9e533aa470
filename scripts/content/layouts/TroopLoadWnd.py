"""The troop loading dialog: the most troops that can board, a slider for the number chosen with
its value, steps of a hundred either way, Done and Cancel (CTroopLoadingWnd). The troops are millions
of the planet's people, which its captions and tips say. The dialog takes its back's size and place;
the back is centred."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import (ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, dialog_panel_look, label,
                     panel_look)

PACKAGE = "TroopLoadWnd"
SCREEN = "CTroopLoadingWnd"
CUSTOM = []
REQUIRED = ["TroopLoad_Window_Back", "TroopLoad_Title", "TroopLoad_Troops_Tile", "TroopLoad_Troops_Value",
            "TroopLoad_Slider", "TroopLoad_Value", "TroopLoad_More_Button", "TroopLoad_Less_Button",
            "TroopLoad_Done_Button", "TroopLoad_Cancel_Button"]
W, H = 440, 210
BACK = "TroopLoad_Window_Back"
THUMB = look(Picture("SliderThumb.png", (12, 20), "solid", colours=[(0x48, 0xC6, 0xFF)]))


def button(name, x, y, w, tip):
    return [obj(name, BACK, "Button", x=x, y=y, w=w, h=28, states=button_states(), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


OBJECTS = [
    obj(BACK, tag="Frame", x=(1024 - W) // 2, y=(768 - H) // 2, w=W, h=H, states={"Mouse away": dialog_panel_look(W, H)},
        scripts={"Object.Left": f"System.ScreenWidth/2-{W // 2}", "Object.Top": f"System.ScreenHeight/2-{H // 2}"}),
    *label("TroopLoad_Title", BACK, 16, 10, W - 32, 28, size=-18, face=TITLE_FACE),
    *label("TroopLoad_Troops_Tile", BACK, 16, 48, W - 168, 20, colour=TEXT_SECONDARY),
    *label("TroopLoad_Troops_Value", BACK, W - 136, 48, 120, 20, align=2),
    obj("TroopLoad_Slider", BACK, "Slider", x=16, y=90, w=W - 120, h=12,
        states={"Mouse away": panel_look(W - 120, 12, inner=True)}),
    obj("TroopLoad_Slider_Thumb", "TroopLoad_Slider", "Tab", x=0, y=-4, w=12, h=20, states={"Mouse away": THUMB}),
    *label("TroopLoad_Value", BACK, W - 96, 86, 80, 22, size=-14, colour=ACCENT, align=2),
    *button("TroopLoad_Less_Button", 16, 120, 80, "Takes a hundred million fewer troops."),
    *button("TroopLoad_More_Button", 104, 120, 80, "Takes a hundred million more troops."),
    *button("TroopLoad_Done_Button", W - 16 - 2 * 110 - 8, H - 44, 110,
            "Takes the troops chosen from the planet's population, boards them and launches the ship."),
    *button("TroopLoad_Cancel_Button", W - 16 - 110, H - 44, 110, "Closes the dialog; nobody boards."),
]
