"""The options screen: four tabs of option entries laid out in three column lists, and the buttons
that continue, save, load, retire, quit or go back to the title screen (COptionsWnd)."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, TEXT, TITLE_FACE, button_states, dialog_panel_look, panel_look

PACKAGE = "OptionsWnd"
SCREEN = "COptionsWnd"
CUSTOM = []
COLUMNS = ["Options_ListBox_Back", "Options_ListBox_Back_2", "Options_ListBox_Back_3"]
TABS = [f"Options_Tab_{n}" for n in range(1, 5)]
BUTTONS = ["Options_Done_Button", "Options_Button_Quit", "Options_Button_Save", "Options_Button_Load",
           "Options_Button_Retire", "Options_Button_Menu"]
REQUIRED = ["Options_Window", "Options_Window_Title", *COLUMNS, *TABS, *BUTTONS]
W, H = 1000, 720
# The columns reach down to the one row of buttons, tall enough for each tab's first column (the
# display tab's ends with its ship movement heading and check box, before its column break).
COLUMN_W, COLUMN_H = 316, 584
TIPS = {
    "Options_Done_Button": "Closes the options and goes back to the game.",
    "Options_Button_Quit": "Quits the program.",
    "Options_Button_Save": "Saves the game at once under the quick-save name.",
    "Options_Button_Load": "Opens the save and load screen.",
    "Options_Button_Retire": "Gives up the game.",
    "Options_Button_Menu": "Goes back to the title screen.",
}


def button(name, x, y, w=150):
    return [obj(name, "Options_Window", "Button", x=x, y=y, w=w, h=28, states=button_states(), tooltip=TIPS.get(name)),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


OBJECTS = [
    obj("Options_Window", tag="Frame", x=(1024 - W) // 2, y=(768 - H) // 2, w=W, h=H,
        states={"Mouse away": dialog_panel_look(W, H)},
        scripts={"Object.Left": f"System.ScreenWidth/2-{W // 2}", "Object.Top": f"System.ScreenHeight/2-{H // 2}"}),
    obj("Options_Window_Title", "Options_Window", "StaticString", x=16, y=10, w=W - 32, h=30),
    font("Options_Window_Title_Font", "Options_Window_Title", face=TITLE_FACE, size=-20, color=TEXT, align=0),
]
for n, name in enumerate(TABS):
    OBJECTS += [obj(name, "Options_Window", "Button", x=16 + n * 168, y=50, w=160, h=28, states=button_states()),
                font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]
for n, name in enumerate(COLUMNS):
    OBJECTS.append(obj(name, "Options_Window", "CustomListBox", x=16 + n * (COLUMN_W + 10), y=88, w=COLUMN_W,
                       h=COLUMN_H, states={"Mouse away": panel_look(COLUMN_W, COLUMN_H, inner=True)}))
OBJECTS += [
    *button("Options_Button_Menu", 16, H - 40),
    *button("Options_Button_Load", 16 + 160, H - 40),
    *button("Options_Button_Save", 16 + 320, H - 40),
    *button("Options_Button_Retire", 16 + 480, H - 40),
    *button("Options_Button_Quit", W - 16 - 310, H - 40),
    *button("Options_Done_Button", W - 16 - 150, H - 40),
]
