"""The relations page of the foreign affairs screen (CForeignRelationsWnd): the list of met major
civilizations on the left, the chosen one's portrait, logo, names, destabilization, embargo and
trade on the right, and Speak To."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, checkbox, label, panel_look
from .ResearchWnd import scroll_bar

PACKAGE = "ForeignRelationsWnd"
SCREEN = "CForeignRelationsWnd"
CUSTOM = []
W, H = 992, 610
BACK = "Foreign_Relations_Page_Back"
LIST_X, LIST_Y, LIST_W = 8, 48, 560
DX = LIST_X + LIST_W + 16
DW = W - DX - 8
PORTRAIT = 200
THUMB = look(Picture("SliderThumb.png", (12, 20), "solid", colours=[(0x48, 0xC6, 0xFF)]))


def button(name, x, y, w, tip):
    return [obj(name, BACK, "Button", x=x, y=y, w=w, h=28, states=button_states(), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    *label("Foreign_Relations_Page_Title", BACK, 12, 10, LIST_W, 28, size=-18, face=TITLE_FACE),
    obj("Foreign_Relations_List_Back", BACK, "CustomListBox", x=LIST_X, y=LIST_Y, w=LIST_W, h=H - LIST_Y - 8),
    # Seven empires fit; the rest scroll into view (the rows leave room for the bar).
    *scroll_bar("Foreign_Relations_List_Scroll", "Foreign_Relations_List_Back", LIST_W, H - LIST_Y - 8, fixed=True),
    obj("Foreign_Relations_Detail_Frame", BACK, "Frame", x=DX, y=LIST_Y, w=DW, h=H - LIST_Y - 8,
        states={"Mouse away": panel_look(DW, H - LIST_Y - 8)}),
    *button("Foreign_Relations_Race_Prev", DX + 12, LIST_Y + 12, 40, "The previous empire you know."),
    *button("Foreign_Relations_Race_Next", DX + DW - 52, LIST_Y + 12, 40, "The next empire you know."),
    *label("Foreign_Relations_Name_Title", BACK, DX + 60, LIST_Y + 14, DW - 120, 24, size=-16, face=TITLE_FACE,
           colour=ACCENT, align=1),
    obj("Foreign_Relations_Picture", BACK, "PictureFrame", x=DX + 12, y=LIST_Y + 52, w=PORTRAIT, h=PORTRAIT),
    obj("Foreign_Relations_Logo", BACK, "PictureFrame", x=DX + PORTRAIT + 28, y=LIST_Y + 52, w=96, h=96),
    *label("Foreign_Relations_Leader_Title", BACK, DX + PORTRAIT + 28, LIST_Y + 156, DW - PORTRAIT - 40, 22),
    *label("Foreign_Relations_Destabilize_Title", BACK, DX + 12, LIST_Y + 270, DW - 24, 20, colour=TEXT_SECONDARY),
    obj("Foreign_Relations_Destabilize_Scale", BACK, "Slider", x=DX + 12, y=LIST_Y + 300, w=DW - 120, h=12,
        maximum=25, states={"Mouse away": panel_look(DW - 120, 12, inner=True)}),
    obj("Foreign_Relations_Destabilize_Slider", "Foreign_Relations_Destabilize_Scale", "Tab", x=0, y=-4, w=12,
        h=20, states={"Mouse away": THUMB}),
    *label("Foreign_Relations_Destabilize_Value", BACK, DX + DW - 100, LIST_Y + 294, 88, 22, align=2),
    checkbox("Foreign_Relations_Embargo_Checkbox", BACK, DX + 12, LIST_Y + 342,
             tip="Stops all trade with this empire, or ends your alliance."),
    *label("Foreign_Relations_Embargo_Title", BACK, DX + 40, LIST_Y + 341, DW - 52, 20),
    *label("Foreign_Relations_Trade_Title", BACK, DX + 12, LIST_Y + 384, 160, 20, colour=TEXT_SECONDARY),
    *label("Foreign_Relations_Trade_Value", BACK, DX + 172, LIST_Y + 384, DW - 184, 20, align=2),
    *button("Foreign_Relations_Speek_Button", DX + DW - 152, H - 8 - 44, 140, "Opens talks with this empire."),
]
REQUIRED = [BACK, "Foreign_Relations_List_Back", "Foreign_Relations_Page_Title", "Foreign_Relations_Speek_Button",
            "Foreign_Relations_Race_Prev", "Foreign_Relations_Race_Next", "Foreign_Relations_Logo",
            "Foreign_Relations_Picture", "Foreign_Relations_Name_Title", "Foreign_Relations_Leader_Title",
            "Foreign_Relations_Embargo_Checkbox", "Foreign_Relations_Embargo_Title", "Foreign_Relations_Trade_Title",
            "Foreign_Relations_Trade_Value"]
