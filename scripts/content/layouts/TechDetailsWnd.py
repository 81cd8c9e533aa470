"""The technology details popup: name, cost, category picture, owning race, the description with the
details text, the ability bonuses and one row per unlocked thing (CTechDetailsWnd). Centred on the
screen."""
from layoutwriter import font, obj

from .common import (ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, dialog_panel_look, label,
                     panel_look)
from .ResearchWnd import scroll_bar

PACKAGE = "TechDetailsWnd"
SCREEN = "CTechDetailsWnd"
CUSTOM = []
REQUIRED = ["Tech_Details_Back", "Tech_Details_Done_Button", "Tech_Details_Bonus_Title", "Tech_Details_Unlock_Title",
            "Tech_Details_Title", "Tech_Details_Unlock_List", "Tech_Details_Bonus_List_Back",
            "Tech_Details_Name_Title", "Tech_Details_Discription_List", "Tech_Details_Tech_Icon",
            "Tech_Details_Race_Icon", "Tech_Details_Cost_Title"]
W, H = 600, 600
SIDE_W = 280

OBJECTS = [
    obj("Tech_Details_Back", tag="Frame", x=(1024 - W) // 2, y=(768 - H) // 2, w=W, h=H,
        states={"Mouse away": dialog_panel_look(W, H)},
        scripts={"Object.Left": f"System.ScreenWidth/2-{W // 2}", "Object.Top": f"System.ScreenHeight/2-{H // 2}"}),
    *label("Tech_Details_Title", "Tech_Details_Back", 16, 10, W - 32, 24, size=-18, face=TITLE_FACE),
    obj("Tech_Details_Tech_Icon", "Tech_Details_Back", "PictureFrame", x=16, y=44, w=64, h=64),
    *label("Tech_Details_Name_Title", "Tech_Details_Back", 92, 44, W - 160, 26, size=-16, face=TITLE_FACE,
           colour=ACCENT),
    *label("Tech_Details_Cost_Title", "Tech_Details_Back", 92, 74, W - 160, 20, colour=TEXT_SECONDARY),
    obj("Tech_Details_Race_Icon", "Tech_Details_Back", "PictureFrame", x=W - 56, y=44, w=40, h=40),
    obj("Tech_Details_Discription_List", "Tech_Details_Back", "FormattedText", x=16, y=118, w=W - 32, h=150),
    font("Tech_Details_Discription_Font", "Tech_Details_Discription_List", face=BODY_FACE, size=-11, color=TEXT,
         align=0),
    *label("Tech_Details_Bonus_Title", "Tech_Details_Back", 16, 276, SIDE_W, 20, colour=ACCENT),
    obj("Tech_Details_Bonus_List_Back", "Tech_Details_Back", "CustomListBox", x=16, y=298, w=SIDE_W - 16, h=248,
        states={"Mouse away": panel_look(SIDE_W - 16, 248, inner=True)}),
    *scroll_bar("Tech_Details_Bonus_Scroll", "Tech_Details_Bonus_List_Back", SIDE_W - 16, 248, fixed=True),
    *label("Tech_Details_Unlock_Title", "Tech_Details_Back", SIDE_W + 8, 276, W - SIDE_W - 24, 20, colour=ACCENT),
    obj("Tech_Details_Unlock_List", "Tech_Details_Back", "CustomListBox", x=SIDE_W + 8, y=298, w=W - SIDE_W - 24,
        h=248, states={"Mouse away": panel_look(W - SIDE_W - 24, 248, inner=True)}),
    *scroll_bar("Tech_Details_Unlock_Scroll", "Tech_Details_Unlock_List", W - SIDE_W - 24, 248, fixed=True),
    obj("Tech_Details_Done_Button", "Tech_Details_Back", "Button", x=W - 124, y=H - 44, w=108, h=28,
        states=button_states(), tooltip="Closes this window."),
    font("Tech_Details_Done_Button_Font", "Tech_Details_Done_Button", face=BODY_FACE, size=-12, color=TEXT,
         hover=ACCENT, bold=True),
]
