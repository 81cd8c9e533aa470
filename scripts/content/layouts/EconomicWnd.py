"""The domestic screen's economic page (CEconomicWnd): the budget's headline figures, the income
and expense lists, the tax, spending and espionage sliders, and the distribution of spending
between military, social and research with a lock box on each share."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, WARNING, checkbox, label, panel_look

PACKAGE = "EconomicWnd"
SCREEN = "CEconomicWnd"
CUSTOM = []
W, H = 776, 490
BACK = "Economic_Window_Back"
THUMB = look(Picture("SliderThumb.png", (12, 20), "solid", colours=[(0x48, 0xC6, 0xFF)]))
LEFT, RIGHT, COL_W = 12, 394, 370
SLIDER_W = 200


def slider(name, x, y):
    return [obj(name, BACK, "Slider", x=x, y=y, w=SLIDER_W, h=12, maximum=100,
                states={"Mouse away": panel_look(SLIDER_W, 12, inner=True)}),
            obj(f"{name}_Thumb", name, "Tab", x=0, y=-4, w=12, h=20, states={"Mouse away": THUMB})]


def figure(title, value, x):
    """A headline figure: its title over its value."""
    return [*label(title, BACK, x, 8, 180, h=18, colour=TEXT_SECONDARY),
            *label(value, BACK, x, 26, 180, h=22, size=-14, colour=TEXT)]


def budget_row(title, slider_name, rate_title, rate_value, y):
    """A budget slider: its title, the slider and its figure at the right."""
    rows = [*label(title, BACK, LEFT + 8, y, 200, h=18, colour=ACCENT),
            *slider(slider_name, LEFT + 8, y + 26)]
    if rate_title is not None:
        rows += label(rate_title, BACK, LEFT + 212, y + 18, 100, h=18, colour=TEXT_SECONDARY, align=2)
        rows += label(rate_value, BACK, LEFT + 312, y + 18, 50, h=18, colour=TEXT, align=2)
    else:
        rows += label(rate_value, BACK, LEFT + 212, y + 18, 150, h=18, colour=TEXT, align=2)
    return rows


def share_row(title, slider_name, lock, value, y):
    """A share of spending: its title, slider, lock box and percentage."""
    return [*label(title, BACK, RIGHT + 8, y, 80, h=18, colour=TEXT),
            *slider(slider_name, RIGHT + 92, y + 4),
            *label(value, BACK, RIGHT + 296, y, 40, h=18, colour=TEXT_SECONDARY, align=2),
            checkbox(lock, BACK, RIGHT + 344, y, tip="Holds this share while the others move.")]


OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    *figure("Economic_Revenue_Title", "Economic_Revenue_Value", 16),
    *figure("Economic_Spending_Title", "Economic_Spending_Value", 206),
    *figure("Economic_Net_Title", "Economic_Net_Value", 396),
    *figure("Economic_Approval_Title", "Economic_Approval_Value", 586),
    # The income list with the budget sliders below it, the expense list with the distribution.
    *label("Economic_Income_Title", BACK, LEFT, 54, COL_W, h=20, size=-12, colour=ACCENT),
    obj("Economic_Income_List_Frame", BACK, "Frame", x=LEFT, y=76, w=COL_W, h=134,
        states={"Mouse away": panel_look(COL_W, 134)}),
    obj("Economic_Income_Listbox", BACK, "CustomListBox", x=LEFT + 8, y=80, w=COL_W - 16, h=126),
    *label("Economic_Title_Font", BACK, RIGHT, 54, COL_W, h=20, size=-12, colour=ACCENT),
    obj("Economic_Expenses_List_Frame", BACK, "Frame", x=RIGHT, y=76, w=COL_W, h=278,
        states={"Mouse away": panel_look(COL_W, 278)}),
    obj("Economic_Expenses_ListBox", BACK, "CustomListBox", x=RIGHT + 8, y=80, w=COL_W - 16, h=270),
    *budget_row("Economic_Tax_Title", "Economic_Tax_Slider", "Economic_GovIn_Title", "Economic_GovIn_Value", 222),
    *budget_row("Economic_Spend_Title", "Economic_Spend_Slider", "Economic_GovOut_Title", "Economic_GovOut_Value",
                282),
    *budget_row("Economic_Espionage_Title", "Economic_Espionage_Slider", None, "Economic_Espionage_Value", 342),
    # Shown while research gets no share of spending: why no technology is ever finished.
    obj("Economic_Research_Hint", BACK, "FormattedText", x=LEFT + 8, y=400, w=COL_W - 16, h=76),
    font("Economic_Research_Hint_Font", "Economic_Research_Hint", face=BODY_FACE, size=-11, color=WARNING, align=0),
    *label("Economic_Distro_Tile", BACK, RIGHT, 362, COL_W, h=20, size=-12, colour=ACCENT),
    *share_row("Economic_Military_Title", "Economic_Military_Slider", "Economic_Military_Lock",
               "Economic_Military_Value", 388),
    *share_row("Economic_Social_Title", "Economic_Social_Slider", "Economic_Social_Value_Lock",
               "Economic_Social_Value", 420),
    *share_row("Economic_Research_Title", "Economic_Research_Slider", "Economic_Research_Lock",
               "Economic_Research_Value", 452),
]
REQUIRED = [BACK, "Economic_Income_Listbox", "Economic_Expenses_ListBox",
            "Economic_Spend_Slider", "Economic_Tax_Slider", "Economic_Military_Slider", "Economic_Social_Slider",
            "Economic_Research_Slider", "Economic_Espionage_Slider", "Economic_Military_Lock",
            "Economic_Social_Value_Lock", "Economic_Research_Lock", "Economic_Net_Value", "Economic_Approval_Value",
            "Economic_Military_Value", "Economic_Social_Value", "Economic_Research_Value", "Economic_Espionage_Value",
            "Economic_GovIn_Value", "Economic_GovOut_Value", "Economic_Revenue_Value", "Economic_Spending_Value",
            "Economic_Research_Hint"]
