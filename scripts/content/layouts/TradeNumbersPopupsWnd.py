"""The amount popup of the trade window (CTradeAmountPopup): the amount typed, stepped or slid, with
its limit, and Done and Cancel."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import (ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, dialog_panel_look, entry_field,
                     label, panel_look, spinner)

PACKAGE = "TradeNumbersPopupsWnd"
SCREEN = "CTradeAmountPopup"
CUSTOM = []
REQUIRED = ["Trade_Numbers_Back", "Trade_Numbers_Amount", "Trade_Spinner_Back", "Trade_Spinner_Title",
            "Trade_Numbers_Slider_Slider", "Trade_Numbers_Title", "Trade_Numbers_Cancel_Button",
            "Trade_Numbers_Done_Button"]
W, H = 300, 196
THUMB = look(Picture("SliderThumb.png", (12, 20), "solid", colours=[(0x48, 0xC6, 0xFF)]))


def button(name, x, tip):
    return [obj(name, "Trade_Numbers_Back", "Button", x=x, y=H - 40, w=100, h=28, states=button_states(),
                tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


OBJECTS = [
    obj("Trade_Numbers_Back", tag="Frame", x=0, y=0, w=W, h=H, states={"Mouse away": dialog_panel_look(W, H)}),
    *label("Trade_Numbers_Title", "Trade_Numbers_Back", 12, 8, W - 24, 22, size=-14, face=TITLE_FACE,
           colour=ACCENT),
    *entry_field("Trade_Numbers_Amount", "Trade_Numbers_Back", 12, 38, W - 24, 26, 9),
    font("Trade_Numbers_Amount_Font", "Trade_Numbers_Amount", face=BODY_FACE, size=-13, color=TEXT, align=1),
    *spinner("Trade_Spinner_Back", "Trade_Numbers_Back", 12, 72, 140, tip="Steps the amount."),
    *label("Trade_Spinner_Title", "Trade_Numbers_Back", 160, 74, W - 172, 20, colour=TEXT_SECONDARY),
    obj("Trade_Numbers_Slider_Slider", "Trade_Numbers_Back", "Slider", x=12, y=112, w=W - 24, h=12, maximum=100,
        states={"Mouse away": panel_look(W - 24, 12, inner=True)}),
    obj("Trade_Numbers_Slider_Slider_Thumb", "Trade_Numbers_Slider_Slider", "Tab", x=0, y=-4, w=12, h=20,
        states={"Mouse away": THUMB}),
    *button("Trade_Numbers_Cancel_Button", 12, "Takes the amount out of the offer."),
    *button("Trade_Numbers_Done_Button", W - 112, "Puts the amount into the offer."),
]
