"""The ranking service's login screen: user name and masked password, the description or error
line, and the buttons that log in, go back or open the account creation page (CLarkmoorLoginWnd).
It stands over the title screen and waits for an answer: a shade over the whole screen dims the
title menu behind its panel."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import (ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, dialog_panel_look,
                     entry_field, label)

PACKAGE = "LarkmoorLoginWnd"
SCREEN = "CLarkmoorLoginWnd"
CUSTOM = []
REQUIRED = ["Larkmoor_Login_Shade", "Larkmoor_Login_Back", "Larkmoor_Login_Title", "Larkmoor_Login_User_Title",
            "Larkmoor_Login_Password_Title", "Larkmoor_Login_Create_Title", "Larkmoor_Login_Discription_Title",
            "Larkmoor_Login_User_Value", "Larkmoor_Login_Password_Value", "Larkmoor_Login_Login_Button",
            "Larkmoor_Login_Back_Button", "Larkmoor_Login_Discription_Button"]
W, H = 460, 300
ENTRY_X, ENTRY_W = 150, W - 150 - 24
# Black at 60 %, one small picture stretched over the screen.
SHADE = look(Picture("LoginShade.png", (16, 16), "solid", colours=[(0, 0, 0)], alpha=153),
             tiling={"TILESTARTX": 2, "TILEENDX": 2, "TILESTARTY": 2, "TILEENDY": 2})


def button(name, x, y, tip):
    return [obj(name, "Larkmoor_Login_Back", "Button", x=x, y=y, w=130, h=28, states=button_states(), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


OBJECTS = [
    obj("Larkmoor_Login_Shade", tag="Frame", x=0, y=0, w=1024, h=768, states={"Mouse away": SHADE},
        scripts={"Object.Width": "System.ScreenWidth", "Object.Height": "System.ScreenHeight"}),
    obj("Larkmoor_Login_Back", "Larkmoor_Login_Shade", "Frame", x=(1024 - W) // 2, y=(768 - H) // 2, w=W, h=H,
        states={"Mouse away": dialog_panel_look(W, H)},
        scripts={"Object.Left": f"System.ScreenWidth/2-{W // 2}", "Object.Top": f"System.ScreenHeight/2-{H // 2}"}),
    obj("Larkmoor_Login_Title", "Larkmoor_Login_Back", "StaticString", x=16, y=12, w=W - 32, h=28),
    font("Larkmoor_Login_Title_Font", "Larkmoor_Login_Title", face=TITLE_FACE, size=-20, color=TEXT, align=0),
    obj("Larkmoor_Login_Discription_Title", "Larkmoor_Login_Back", "StaticString", x=16, y=48, w=W - 32, h=40),
    font("Larkmoor_Login_Discription_Font", "Larkmoor_Login_Discription_Title", face=BODY_FACE, size=-12,
         color=TEXT_SECONDARY, align=0),
    *label("Larkmoor_Login_User_Title", "Larkmoor_Login_Back", 24, 104, ENTRY_X - 30, 24, size=-12),
    *entry_field("Larkmoor_Login_User_Value", "Larkmoor_Login_Back", ENTRY_X, 102, ENTRY_W, 26, 30),
    font("Larkmoor_Login_User_Font", "Larkmoor_Login_User_Value", face=BODY_FACE, size=-12, color=TEXT, align=0, x=4),
    *label("Larkmoor_Login_Password_Title", "Larkmoor_Login_Back", 24, 142, ENTRY_X - 30, 24, size=-12),
    *entry_field("Larkmoor_Login_Password_Value", "Larkmoor_Login_Back", ENTRY_X, 140, ENTRY_W, 26, 64),
    font("Larkmoor_Login_Password_Font", "Larkmoor_Login_Password_Value", face=BODY_FACE, size=-12, color=TEXT,
         align=0, x=4),
    *label("Larkmoor_Login_Create_Title", "Larkmoor_Login_Back", 24, 192, 200, 24, size=-12, colour=TEXT_SECONDARY),
    *button("Larkmoor_Login_Discription_Button", W - 24 - 130, 190, "Opens the page where a Larkmoor account is made."),
    *button("Larkmoor_Login_Back_Button", 24, H - 44, "Goes back to the title screen."),
    *button("Larkmoor_Login_Login_Button", W - 24 - 130, H - 44, "Logs in with this name and password."),
]
