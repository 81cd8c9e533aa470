"""The trade window (CTradeWnd): the human player's half on the left and the other civilization's on
the right, each with six category lists, its offer list and the add/remove toggle; between them the
leader's movie or a report, both sides' lines, and the send, leave and close buttons. Full screen."""
from layoutwriter import font, obj

from .common import (ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, combo, dialog_panel_look,
                     label, panel_look)
from .ResearchWnd import scroll_bar

PACKAGE = "TradeWnd"
SCREEN = "CTradeWnd"
CUSTOM = ["Bink"]
W, H = 1024, 768
HALF_W = 324
CATEGORIES = [("Money", "Money"), ("Goods", "Goods"), ("Treaties", "Treaties"), ("Systems", "System"),
              ("Tech", "Tech"), ("Ships", "Ships")]
BLOCK_W, BLOCK_H = 156, 118
LIST_H = BLOCK_H - 26
OFFER_Y, OFFER_H = 456, 180
MID_X, MID_W = 352, 320

REQUIRED = (["Trade_Back", "Trade_Header_Back_Title", "Trade_L_Items_ListBox", "Trade_R_Items_ListBox",
             "Trade_Race_Next_Button", "Trade_Race_Back_Button", "Trade_Lower_Logo_Picture",
             "Trade_Upper_Logo_Picture", "Trade_Video_Picture", "Trade_Video_Title", "Trade_Video_FText",
             "Trade_Lower_FText", "Trade_Upper_FText", "Trade_Send_Button", "Trade_Leave_Button",
             "Trade_Button_Close", "Trade_L_Ad_Button", "Trade_R_Ad_Button", "Trade_L_Title", "Trade_R_Title",
             "Trade_View_Title", "Trade_View_Combo_Back"]
            + [f"Trade_{s}_{c}_{part}" for s in "LR" for c, _ in CATEGORIES for part in ("Image", "Title", "Button")]
            + [f"Trade_{s}_{lst}_ListBox" for s in "LR" for _, lst in CATEGORIES])


def button(name, parent, x, y, w, tip, h=28):
    return [obj(name, parent, "Button", x=x, y=y, w=w, h=h, states=button_states(h), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


def half(side, x0):
    """One side's title, six category blocks (two columns of three), offer list and toggle."""
    who = "what we have" if side == "L" else "what they have"
    out = [*label(f"Trade_{side}_Title", "Trade_Back", x0, 44, HALF_W, 24, size=-16, face=TITLE_FACE, colour=ACCENT)]
    for i, (cat, lst) in enumerate(CATEGORIES):
        bx = x0 + (i % 2) * (BLOCK_W + 12)
        by = 74 + (i // 2) * (BLOCK_H + 8)
        frame = f"Trade_{side}_{cat}_Frame"
        out += [
            obj(frame, "Trade_Back", "Frame", x=bx, y=by, w=BLOCK_W, h=BLOCK_H,
                states={"Mouse away": panel_look(BLOCK_W, BLOCK_H, inner=True)}),
            obj(f"Trade_{side}_{cat}_Image", frame, "PictureFrame", x=4, y=3, w=20, h=20),
            *label(f"Trade_{side}_{cat}_Title", frame, 28, 4, BLOCK_W - 58, 18, colour=TEXT_SECONDARY),
            *button(f"Trade_{side}_{cat}_Button", frame, BLOCK_W - 26, 2, 22, f"Explains {who} of this kind.", h=22),
            obj(f"Trade_{side}_{lst}_ListBox", frame, "ListBox", x=4, y=24, w=BLOCK_W - 8, h=LIST_H - 2,
                tooltip=f"Click a row to put it into the offer."),
            font(f"Trade_{side}_{lst}_ListBox_Font", f"Trade_{side}_{lst}_ListBox", face=BODY_FACE, size=-11,
                 color=TEXT, align=0),
        ]
    out += [
        obj(f"Trade_{side}_Items_ListBox", "Trade_Back", "CustomListBox", x=x0, y=OFFER_Y, w=HALF_W, h=OFFER_H,
            states={"Mouse away": panel_look(HALF_W, OFFER_H, inner=True)}),
        *scroll_bar(f"Trade_{side}_Items_Scroll", f"Trade_{side}_Items_ListBox", HALF_W, OFFER_H, fixed=True),
        *button(f"Trade_{side}_Ad_Button", "Trade_Back", x0, OFFER_Y + OFFER_H + 8, 120,
                "Adds the selected rows to the offer, or takes the selected entries back."),
    ]
    return out


OBJECTS = [
    obj("Trade_Back", tag="Frame", x=0, y=0, w=W, h=H, states={"Mouse away": dialog_panel_look(W, H)},
        scripts={"Object.Width": "System.ScreenWidth", "Object.Height": "System.ScreenHeight"}),
    *label("Trade_Header_Back_Title", "Trade_Back", 16, 8, W - 32, 28, size=-20, face=TITLE_FACE, align=1),
    *half("L", 16),
    *half("R", W - 16 - HALF_W),
    *label("Trade_Video_Title", "Trade_Back", MID_X, 44, MID_W, 22, size=-13, colour=ACCENT, align=1),
    obj("Trade_Video_Frame", "Trade_Back", "Frame", x=MID_X, y=68, w=MID_W, h=204,
        states={"Mouse away": panel_look(MID_W, 204, inner=True)}),
    obj("Trade_Video_Picture", "Trade_Video_Frame", "Bink", x=2, y=2, w=MID_W - 4, h=200),
    obj("Trade_Video_FText", "Trade_Video_Frame", "FormattedText", x=8, y=8, w=MID_W - 16, h=188),
    font("Trade_Video_FText_Font", "Trade_Video_FText", face=BODY_FACE, size=-11, color=TEXT, align=0),
    *label("Trade_View_Title", "Trade_Back", MID_X, 278, 96, 24, colour=TEXT_SECONDARY),
    *combo("Trade_View_Combo_Back", "Trade_Back", MID_X + 100, 278, MID_W - 100, rows=6,
           tip="Shows the leader or a report on this empire."),
    obj("Trade_Upper_Logo_Picture", "Trade_Back", "PictureFrame", x=MID_X, y=312, w=48, h=48),
    obj("Trade_Upper_Frame", "Trade_Back", "Frame", x=MID_X + 56, y=312, w=MID_W - 56, h=124,
        states={"Mouse away": panel_look(MID_W - 56, 124, inner=True)}),
    obj("Trade_Upper_FText", "Trade_Upper_Frame", "FormattedText", x=8, y=6, w=MID_W - 72, h=112),
    font("Trade_Upper_FText_Font", "Trade_Upper_FText", face=BODY_FACE, size=-12, color=TEXT, align=0),
    obj("Trade_Lower_Logo_Picture", "Trade_Back", "PictureFrame", x=MID_X, y=444, w=48, h=48),
    obj("Trade_Lower_Frame", "Trade_Back", "Frame", x=MID_X + 56, y=444, w=MID_W - 56, h=124,
        states={"Mouse away": panel_look(MID_W - 56, 124, inner=True)}),
    obj("Trade_Lower_FText", "Trade_Lower_Frame", "FormattedText", x=8, y=6, w=MID_W - 72, h=112),
    font("Trade_Lower_FText_Font", "Trade_Lower_FText", face=BODY_FACE, size=-12, color=TEXT, align=0),
    *button("Trade_Send_Button", "Trade_Back", MID_X, 580, 100, "Puts the offer to them, or accepts theirs."),
    *button("Trade_Leave_Button", "Trade_Back", MID_X + 110, 580, 100, "Clears the offer, or refuses theirs."),
    *button("Trade_Button_Close", "Trade_Back", MID_X + 220, 580, 100, "Ends the talks."),
    *button("Trade_Race_Back_Button", "Trade_Back", MID_X, 620, 48, "Talks to the previous empire."),
    *button("Trade_Race_Next_Button", "Trade_Back", MID_X + MID_W - 48, 620, 48, "Talks to the next empire."),
]
