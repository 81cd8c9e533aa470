"""The quick project dialog: the colony's construction queue or the ship designs it can build in a
list, the chosen item's picture, build time, ship values and stats, the ship filters, and Done, Buy
and Cancel (CQuickProjectWnd). The dialog takes its back's size and place; the back is centred."""
from layoutwriter import font, obj

from .common import (ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, dialog_panel_look, label,
                     panel_look)

PACKAGE = "QuickProjectWnd"
SCREEN = "CQuickProjectWnd"
CUSTOM = []
KINDS = ["Mass", "Beam", "Missile", "Armor", "Shield", "Point"]
REQUIRED = (["QuickProject_Window_Back", "QuickProject_ListBox_Back", "QuickProject_FText_Back",
             "QuickProject_Picture", "QuickProject_Title", "QuickProject_Time_Title",
             "QuickProject_Details_Attack_Title", "QuickProject_Details_Defense_Title",
             "QuickProject_Details_Status_Frame", "QuickProject_Build_Button", "QuickProject_Buy_Button",
             "QuickProject_Cancel_Button", "QuickProject_Button_Filter_4"]
            + [f"QuickProject_Button_Filter_{n}" for n in (1, 2, 3)]
            + [f"QuickProject_Details_{k}_Value" for k in KINDS])
W, H = 640, 440
LIST_W = 260


def button(name, x, y, w, tip, h=28):
    return [obj(name, "QuickProject_Window_Back", "Button", x=x, y=y, w=w, h=h, states=button_states(h), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


OBJECTS = [
    obj("QuickProject_Window_Back", tag="Frame", x=(1024 - W) // 2, y=(768 - H) // 2, w=W, h=H,
        states={"Mouse away": dialog_panel_look(W, H)},
        scripts={"Object.Left": f"System.ScreenWidth/2-{W // 2}", "Object.Top": f"System.ScreenHeight/2-{H // 2}"}),
    obj("QuickProject_Title", "QuickProject_Window_Back", "StaticString", x=16, y=10, w=W - 32, h=28),
    font("QuickProject_Title_Font", "QuickProject_Title", face=TITLE_FACE, size=-18, color=TEXT, align=0),
    *button("QuickProject_Button_Filter_1", 16, 44, 82, "Every design.", h=24),
    *button("QuickProject_Button_Filter_2", 16 + 89, 44, 82, "The stock designs.", h=24),
    *button("QuickProject_Button_Filter_3", 16 + 178, 44, 82, "Your own designs.", h=24),
    *label("QuickProject_Button_Filter_4", "QuickProject_Window_Back", 16, 46, LIST_W, 20, colour=TEXT_SECONDARY),
    obj("QuickProject_ListBox_Back", "QuickProject_Window_Back", "ListBox", x=16, y=76, w=LIST_W, h=H - 76 - 56,
        states={"Mouse away": panel_look(LIST_W, H - 76 - 56, inner=True)}),
    font("QuickProject_ListBox_Font", "QuickProject_ListBox_Back", face=BODY_FACE, size=-12, color=TEXT, align=0,
         x=6, hover=ACCENT),
    obj("QuickProject_Picture_Back", "QuickProject_Window_Back", "Frame", x=LIST_W + 32, y=44, w=128, h=128,
        states={"Mouse away": panel_look(128, 128, inner=True)}),
    obj("QuickProject_Picture", "QuickProject_Picture_Back", "PictureFrame", x=0, y=0, w=128, h=128),
    *label("QuickProject_Time_Title", "QuickProject_Window_Back", LIST_W + 172, 44, W - LIST_W - 188, 20),
    obj("QuickProject_Details_Status_Frame", "QuickProject_Window_Back", "Frame", x=LIST_W + 172, y=70,
        w=W - LIST_W - 188, h=102, states={"Mouse away": panel_look(W - LIST_W - 188, 102, inner=True)}),
    *label("QuickProject_Details_Attack_Title", "QuickProject_Details_Status_Frame", 8, 4, 90, 18,
           colour=TEXT_SECONDARY),
    *label("QuickProject_Details_Defense_Title", "QuickProject_Details_Status_Frame", 100, 4, 90, 18,
           colour=TEXT_SECONDARY),
    obj("QuickProject_FText_Back", "QuickProject_Window_Back", "FormattedText", x=LIST_W + 32, y=184,
        w=W - LIST_W - 48, h=H - 184 - 56),
    font("QuickProject_FText_Font", "QuickProject_FText_Back", face=BODY_FACE, size=-11, color=TEXT_SECONDARY,
         align=0),
    *button("QuickProject_Build_Button", W - 16 - 3 * 110 - 16, H - 44, 110, "Keeps the choice and closes."),
    *button("QuickProject_Buy_Button", W - 16 - 2 * 110 - 8, H - 44, 110, "Pays for the chosen item at once."),
    *button("QuickProject_Cancel_Button", W - 16 - 110, H - 44, 110, "Closes, putting the ship build back."),
]
for n, kind in enumerate(KINDS):
    column, row = (0 if n < 3 else 1), n % 3
    OBJECTS += label(f"QuickProject_Details_{kind}_Value", "QuickProject_Details_Status_Frame", 8 + column * 92,
                     26 + row * 24, 80, 20, colour=TEXT)
