"""The treaty popup of the trade window (CTradeTreatyPopup): the empires a treaty with a third party
can name, and Done."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, TEXT, TITLE_FACE, button_states, dialog_panel_look, label, panel_look

PACKAGE = "TradePopupListWnd"
SCREEN = "CTradeTreatyPopup"
CUSTOM = []
REQUIRED = ["Trade_List_Popup_Back", "Trade_List_Title", "Trade_List_Listbox", "Trade_List_Button_Cancel"]
W, H = 260, 250

OBJECTS = [
    obj("Trade_List_Popup_Back", tag="Frame", x=0, y=0, w=W, h=H, states={"Mouse away": dialog_panel_look(W, H)}),
    *label("Trade_List_Title", "Trade_List_Popup_Back", 12, 8, W - 24, 22, size=-14, face=TITLE_FACE,
           colour=ACCENT),
    obj("Trade_List_Listbox", "Trade_List_Popup_Back", "ListBox", x=12, y=36, w=W - 24, h=H - 88,
        states={"Mouse away": panel_look(W - 24, H - 88, inner=True)}),
    font("Trade_List_Listbox_Font", "Trade_List_Listbox", face=BODY_FACE, size=-12, color=TEXT, align=0),
    obj("Trade_List_Button_Cancel", "Trade_List_Popup_Back", "Button", x=W - 112, y=H - 40, w=100, h=28,
        states=button_states(), tooltip="Closes the list."),
    font("Trade_List_Button_Cancel_Font", "Trade_List_Button_Cancel", face=BODY_FACE, size=-12, color=TEXT,
         hover=ACCENT, bold=True),
]
