"""The save item dialog: a name, a description and the save-as-template choice with OK and Cancel
(CSaveItemWnd). The dialog takes its back's size and place; the back is centred."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, button_states, checkbox, dialog_panel_look, entry_field

PACKAGE = "SaveItemWnd"
SCREEN = "CSaveItemWnd"
CUSTOM = []
REQUIRED = ["SaveItem_Name_Title", "SaveItem_Name_Value", "SaveItem_Details_Title", "SaveItem_Details_Value",
            "SaveItem_Button_1", "SaveItem_Button_2", "SaveItem_Template_Checkbox", "SaveItem_Template_Title",
            "SaveItem_Glare"]
W, H = 460, 330

OBJECTS = [
    obj("SaveItem_Back", tag="Frame", x=(1024 - W) // 2, y=(768 - H) // 2, w=W, h=H,
        states={"Mouse away": dialog_panel_look(W, H)},
        scripts={"Object.Left": f"System.ScreenWidth/2-{W // 2}", "Object.Top": f"System.ScreenHeight/2-{H // 2}"}),
    obj("SaveItem_Name_Title", "SaveItem_Back", "StaticString", x=16, y=14, w=W - 32, h=20),
    font("SaveItem_Name_Title_Font", "SaveItem_Name_Title", face=BODY_FACE, size=-12, color=TEXT_SECONDARY, align=0),
    *entry_field("SaveItem_Name_Value", "SaveItem_Back", 16, 36, W - 32, 26, 64),
    font("SaveItem_Name_Font", "SaveItem_Name_Value", face=BODY_FACE, size=-12, color=TEXT, align=0, x=4),
    obj("SaveItem_Details_Title", "SaveItem_Back", "StaticString", x=16, y=72, w=W - 32, h=20),
    font("SaveItem_Details_Title_Font", "SaveItem_Details_Title", face=BODY_FACE, size=-12, color=TEXT_SECONDARY,
         align=0),
    *entry_field("SaveItem_Details_Value", "SaveItem_Back", 16, 94, W - 32, 140, 1000),
    font("SaveItem_Details_Font", "SaveItem_Details_Value", face=BODY_FACE, size=-11, color=TEXT, align=0, x=4),
    checkbox("SaveItem_Template_Checkbox", "SaveItem_Back", 16, 246),
    obj("SaveItem_Template_Title", "SaveItem_Back", "StaticString", x=42, y=246, w=240, h=20),
    font("SaveItem_Template_Font", "SaveItem_Template_Title", face=BODY_FACE, size=-12, color=TEXT, align=0),
    obj("SaveItem_Button_1", "SaveItem_Back", "Button", x=W - 16 - 2 * 120 - 12, y=H - 44, w=120, h=28,
        states=button_states(), tooltip="Saves with this name and description."),
    font("SaveItem_Button_1_Font", "SaveItem_Button_1", face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True),
    obj("SaveItem_Button_2", "SaveItem_Back", "Button", x=W - 16 - 120, y=H - 44, w=120, h=28,
        states=button_states(), tooltip="Closes without saving."),
    font("SaveItem_Button_2_Font", "SaveItem_Button_2", face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True),
    obj("SaveItem_Glare", "SaveItem_Back", "Frame", x=2, y=2, w=W - 4, h=24,
        states={"Mouse away": look(Picture("SaveItem_Glare.png", (8, 8), "solid", colours=[0x6FA8DC], alpha=24))}),
]
