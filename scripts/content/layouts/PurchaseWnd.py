"""The purchase dialog: what is bought, its four payment plans side by side with their check
boxes, the treasury and weekly expenses after the chosen plan, Accept and Cancel (CPurchaseWnd).
The dialog takes its mask's size and place; the mask is centred."""
from layoutwriter import font, obj

from .common import (ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, checkbox, dialog_panel_look,
                     label, panel_look)

PACKAGE = "PurchaseWnd"
SCREEN = "CPurchaseWnd"
CUSTOM = []
PLANS = 4
REQUIRED = (["PurchaseWnd_Screen_Mask", "PurchaseWnd_Title", "PurchaseWnd_Value_BuyingItem",
             "PurchaseWnd_Value_BuyingItem_Description", "PurchaseWnd_PictureFrame", "PurchaseWnd_Title_TreasuryAfter",
             "PurchaseWnd_Value_TreasuryAfter", "PurchaseWnd_Title_WeeklyAfter", "PurchaseWnd_Value_WeeklyAfter",
             "PurchaseWnd_Button_OK", "PurchaseWnd_Button_Cancel"]
            + [f"PurchaseWnd_Title_Buisiness_Slot{n}" for n in range(1, PLANS + 1)]
            + [f"PurchaseWnd_Title_Cost_Slot{n}" for n in range(1, PLANS + 1)]
            + [f"PurchaseWnd_Buisiness_CheckBox_Slot{n}" for n in range(1, PLANS + 1)])
W, H = 600, 360
COLUMN = (W - 32) // PLANS


def button(name, x, tip):
    return [obj(name, "PurchaseWnd_Screen_Mask", "Button", x=x, y=H - 44, w=130, h=28, states=button_states(),
                tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


OBJECTS = [
    obj("PurchaseWnd_Screen_Mask", tag="Frame", x=(1024 - W) // 2, y=(768 - H) // 2, w=W, h=H,
        states={"Mouse away": dialog_panel_look(W, H)},
        scripts={"Object.Left": f"System.ScreenWidth/2-{W // 2}", "Object.Top": f"System.ScreenHeight/2-{H // 2}"}),
    obj("PurchaseWnd_Title", "PurchaseWnd_Screen_Mask", "StaticString", x=16, y=10, w=W - 32, h=28),
    font("PurchaseWnd_Title_Font", "PurchaseWnd_Title", face=TITLE_FACE, size=-18, color=TEXT, align=0),
    obj("PurchaseWnd_Picture_Back", "PurchaseWnd_Screen_Mask", "Frame", x=16, y=46, w=96, h=96,
        states={"Mouse away": panel_look(96, 96, inner=True)}),
    obj("PurchaseWnd_PictureFrame", "PurchaseWnd_Picture_Back", "PictureFrame", x=0, y=0, w=96, h=96),
    obj("PurchaseWnd_Value_BuyingItem", "PurchaseWnd_Screen_Mask", "StaticString", x=124, y=46, w=W - 140, h=22),
    font("PurchaseWnd_Item_Font", "PurchaseWnd_Value_BuyingItem", face=BODY_FACE, size=-14, color=TEXT, align=0,
         bold=True),
    obj("PurchaseWnd_Value_BuyingItem_Description", "PurchaseWnd_Screen_Mask", "FormattedText", x=124, y=70,
        w=W - 140, h=72),
    font("PurchaseWnd_Description_Font", "PurchaseWnd_Value_BuyingItem_Description", face=BODY_FACE, size=-11,
         color=TEXT_SECONDARY, align=0),
]
for n in range(1, PLANS + 1):
    x = 16 + (n - 1) * COLUMN
    OBJECTS += [
        obj(f"PurchaseWnd_Plan_Panel{n}", "PurchaseWnd_Screen_Mask", "Frame", x=x, y=152, w=COLUMN - 8, h=100,
            states={"Mouse away": panel_look(COLUMN - 8, 100, inner=True)}),
        *label(f"PurchaseWnd_Title_Buisiness_Slot{n}", f"PurchaseWnd_Plan_Panel{n}", 8, 6, COLUMN - 24, 20,
               colour=TEXT, size=-12),
        obj(f"PurchaseWnd_Title_Cost_Slot{n}", f"PurchaseWnd_Plan_Panel{n}", "FormattedText", x=8, y=28,
            w=COLUMN - 24, h=44),
        font(f"PurchaseWnd_Cost_Font{n}", f"PurchaseWnd_Title_Cost_Slot{n}", face=BODY_FACE, size=-11,
             color=TEXT_SECONDARY, align=0),
        checkbox(f"PurchaseWnd_Buisiness_CheckBox_Slot{n}", f"PurchaseWnd_Plan_Panel{n}", (COLUMN - 8) // 2 - 9, 76,
                 tip="Chooses this payment plan."),
    ]
OBJECTS += [
    *label("PurchaseWnd_Title_TreasuryAfter", "PurchaseWnd_Screen_Mask", 16, 262, 220, 20, colour=TEXT_SECONDARY),
    *label("PurchaseWnd_Value_TreasuryAfter", "PurchaseWnd_Screen_Mask", 240, 262, 140, 20, align=2),
    *label("PurchaseWnd_Title_WeeklyAfter", "PurchaseWnd_Screen_Mask", 16, 284, 220, 20, colour=TEXT_SECONDARY),
    *label("PurchaseWnd_Value_WeeklyAfter", "PurchaseWnd_Screen_Mask", 240, 284, 140, 20, align=2),
    *button("PurchaseWnd_Button_OK", W - 16 - 2 * 130 - 8, "Buys it on the chosen plan."),
    *button("PurchaseWnd_Button_Cancel", W - 16 - 130, "Closes the dialog without buying."),
]
