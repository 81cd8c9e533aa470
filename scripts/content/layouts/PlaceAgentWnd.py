"""The agent placement dialog: a planet's surface in a map window, the planet's figures and agent
counts, the chosen tile's improvement with its picture and values, and the Place (Remove, Nullify)
and Cancel buttons, with the owner's previous and next planets (CPlaceAgentWnd). The dialog takes
its frame's size and place; the frame is centred."""
from layoutwriter import font, obj

from .common import (ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, dialog_panel_look, label,
                     panel_look)

PACKAGE = "PlaceAgentWnd"
SCREEN = "CPlaceAgentWnd"
CUSTOM = ["MapWindow"]
LABELS = ["PlaceAgnet_Planet_Tile", "PlaceAgnet_Planet_Tile2", "PlaceAgnet_Planet_Tile3", "PlaceAgnet_Planet_Tile4",
          "PlaceAgnet_Planet_Tile5", "PlaceAgnet_Planet_Tile6", "PlaceAgnet_Planet_Tile7", "PlaceAgnet_Planet_Tile8",
          "PlaceAgnet_Planet_Tile9", "PlaceAgnet_Planet_Tile10", "PlaceAgnet_Planet_Tile11", "PlaceAgnet_Planet_Tile12"]
REQUIRED = (["PlaceAgnet_Window_Back", "PlaceAgnet_Window_Title", "PlaceAgnet_RaceLogo", "PlaceAgnet_Context_Name_Title",
             "PlaceAgnet_Context_Picture", "PlaceAgnet_Context_Overlay", "PlaceAgnet_Context_Improvment_List",
             "PlaceAgnet_Discription_List", "PlaceAgnet_Outer_Frame", "PlaceAgnet_Map_Back", "PlaceAgnet_Map_Window",
             "PlaceAgnet_Place_Button", "PlaceAgnet_Cancel_Button", "Espionage_Planet_Back", "Espionage_Planet_Next"]
            + LABELS)
W, H = 880, 560
MAP_W, MAP_H = 520, 280


def button(name, x, y, w, tip, h=28):
    return [obj(name, "PlaceAgnet_Window_Back", "Button", x=x, y=y, w=w, h=h, states=button_states(h), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


OBJECTS = [
    obj("PlaceAgnet_Window_Back", tag="Frame", x=(1024 - W) // 2, y=(768 - H) // 2, w=W, h=H,
        states={"Mouse away": dialog_panel_look(W, H)},
        scripts={"Object.Left": f"System.ScreenWidth/2-{W // 2}", "Object.Top": f"System.ScreenHeight/2-{H // 2}"}),
    obj("PlaceAgnet_Window_Title", "PlaceAgnet_Window_Back", "StaticString", x=16, y=10, w=W - 32, h=28),
    font("PlaceAgnet_Window_Title_Font", "PlaceAgnet_Window_Title", face=TITLE_FACE, size=-18, color=TEXT, align=0),
    obj("PlaceAgnet_Outer_Frame", "PlaceAgnet_Window_Back", "Frame", x=16, y=46, w=MAP_W, h=MAP_H + 20, no_image=True),
    obj("PlaceAgnet_Map_Back", "PlaceAgnet_Outer_Frame", "Frame", x=0, y=0, w=MAP_W, h=MAP_H + 20,
        states={"Mouse away": panel_look(MAP_W, MAP_H + 20, inner=True)}),
    obj("PlaceAgnet_Map_Window", "PlaceAgnet_Map_Back", "MapWindow", x=4, y=4, w=MAP_W - 8, h=MAP_H + 12),
    *button("Espionage_Planet_Back", 16, 46 + MAP_H + 28, 120, "The owner's previous planet."),
    *button("Espionage_Planet_Next", 16 + 128, 46 + MAP_H + 28, 120, "The owner's next planet."),
    obj("PlaceAgnet_Discription_List", "PlaceAgnet_Window_Back", "FormattedText", x=16, y=46 + MAP_H + 64,
        w=MAP_W, h=H - (46 + MAP_H + 64) - 56),
    font("PlaceAgnet_Discription_Font", "PlaceAgnet_Discription_List", face=BODY_FACE, size=-11,
         color=TEXT_SECONDARY, align=0),
    obj("PlaceAgnet_RaceLogo", "PlaceAgnet_Window_Back", "PictureFrame", x=MAP_W + 32, y=46, w=48, h=48),
    *label("PlaceAgnet_Planet_Tile", "PlaceAgnet_Window_Back", MAP_W + 88, 46, W - MAP_W - 104, 22, size=-14),
]
RIGHT = MAP_W + 32
RW = W - RIGHT - 16
ROWS = [("PlaceAgnet_Planet_Tile2", "PlaceAgnet_Planet_Tile4"), ("PlaceAgnet_Planet_Tile3", "PlaceAgnet_Planet_Tile5"),
        ("PlaceAgnet_Planet_Tile7", None), ("PlaceAgnet_Planet_Tile8", "PlaceAgnet_Planet_Tile6"),
        ("PlaceAgnet_Planet_Tile9", "PlaceAgnet_Planet_Tile11"), ("PlaceAgnet_Planet_Tile10", "PlaceAgnet_Planet_Tile12")]
for n, (title, value) in enumerate(ROWS):
    y = 100 + n * 20
    OBJECTS += label(title, "PlaceAgnet_Window_Back", RIGHT, y, RW - 60, 18, colour=TEXT_SECONDARY)
    if value is not None:
        OBJECTS += label(value, "PlaceAgnet_Window_Back", RIGHT + RW - 60, y, 60, 18, align=2)
OBJECTS += [
    obj("PlaceAgnet_Context_Back", "PlaceAgnet_Window_Back", "Frame", x=RIGHT, y=228, w=128, h=96,
        states={"Mouse away": panel_look(128, 96, inner=True)}),
    obj("PlaceAgnet_Context_Picture", "PlaceAgnet_Context_Back", "PictureFrame", x=0, y=0, w=128, h=96),
    obj("PlaceAgnet_Context_Overlay", "PlaceAgnet_Context_Picture", "PictureFrame", x=0, y=0, w=128, h=96),
    obj("PlaceAgnet_Context_Name_Title", "PlaceAgnet_Window_Back", "StaticString", x=RIGHT + 136, y=228,
        w=RW - 136, h=40),
    font("PlaceAgnet_Context_Name_Font", "PlaceAgnet_Context_Name_Title", face=BODY_FACE, size=-12, color=TEXT,
         align=0, bold=True),
    obj("PlaceAgnet_Context_Improvment_List", "PlaceAgnet_Window_Back", "CustomListBox", x=RIGHT, y=332, w=RW,
        h=H - 332 - 56, states={"Mouse away": panel_look(RW, H - 332 - 56, inner=True)}),
    *button("PlaceAgnet_Place_Button", W - 16 - 2 * 130 - 8, H - 44, 130, "Carries out the agent order."),
    *button("PlaceAgnet_Cancel_Button", W - 16 - 130, H - 44, 130, "Closes the dialog."),
]
