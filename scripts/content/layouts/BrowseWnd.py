"""The mods folder browser (CBrowseWnd), opened over the options screen: the folder in use as an
entry, the mod folders beside it in a list, the chosen mod's description, and Cancel, Default and
Done (Up and New are hidden by the window). The window takes the size and place of its back, which
is centred at any screen size."""
from layoutwriter import font, obj

from .common import (ACCENT, BODY_FACE, BODY_SIZE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, dialog_panel_look,
                     entry_field, label, panel_look)

PACKAGE = "BrowseWnd"
SCREEN = "CBrowseWnd"
CUSTOM = []
W, H = 560, 420
BACK = "Browse_Window"
BUTTONS = [("Browse_Button_Cancel", "Closes the browser and keeps the mod in use."),
           ("Browse_Button_Default", "Goes back to the game's own mod folder."),
           ("Browse_Button_Done", "Uses the chosen mod folder.")]
REQUIRED = [BACK, "Browse_Title", "Browse_List_Lable", "Browse_Dir_Value", "Browse_Listbox", "Browse_Discription",
            *[name for name, _ in BUTTONS], "Browse_Button_New", "Browse_Button_Up"]


def button(name, x, y, w, tip):
    return [obj(name, BACK, "Button", x=x, y=y, w=w, h=28, states=button_states(), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


LIST_W = 220
OBJECTS = [
    obj(BACK, tag="Frame", x=(1024 - W) // 2, y=(768 - H) // 2, w=W, h=H,
        scripts={"Object.Left": f"System.ScreenWidth/2-{W // 2}", "Object.Top": f"System.ScreenHeight/2-{H // 2}"},
        states={"Mouse away": dialog_panel_look(W, H)}),
    *label("Browse_Title", BACK, 16, 10, W - 32, 26, size=-16, colour=ACCENT, face=TITLE_FACE),
    *label("Browse_List_Lable", BACK, 16, 44, W - 32, 18, colour=TEXT_SECONDARY),
    *entry_field("Browse_Dir_Value", BACK, 16, 64, W - 32 - 96, 26, 260),
    font("Browse_Dir_Value_Font", "Browse_Dir_Value", face=BODY_FACE, size=-11, color=TEXT, align=0, x=4),
    *button("Browse_Button_Up", W - 16 - 88, 63, 40, "Goes up one folder."),
    *button("Browse_Button_New", W - 16 - 44, 63, 44, "Makes the typed folder."),
    obj("Browse_Listbox", BACK, "ListBox", x=16, y=100, w=LIST_W, h=H - 100 - 56,
        states={"Mouse away": panel_look(LIST_W, H - 100 - 56, inner=True)}),
    font("Browse_Listbox_Font", "Browse_Listbox", face=BODY_FACE, size=-12, color=TEXT, align=0),
    obj("Browse_Discription", BACK, "FormattedText", x=LIST_W + 32, y=100, w=W - LIST_W - 48, h=H - 100 - 56),
    font("Browse_Discription_Font", "Browse_Discription", face=BODY_FACE, size=BODY_SIZE, color=TEXT, align=0),
    *[row for i, (name, tip) in enumerate(BUTTONS) for row in button(name, W - 16 - (3 - i) * 128 + 8, H - 44, 120,
                                                                      tip)],
]
