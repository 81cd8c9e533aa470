"""The civilization manager's colony list page (CCivManagerListWnd): the empire's logo, the ten
column headers that sort the table, and the table of colony rows."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, TEXT, button_states, panel_look

PACKAGE = "CivManagerListWnd"
SCREEN = "CCivManagerListWnd"
CUSTOM = []
W, H = 992, 610
SHEET = "CivManager_Details_Sheet"
LIST_X, LIST_Y = 8, 96
# Each column's left edge and width inside a row; the headers stand over them.
COLUMNS = [(40, 118), (160, 52), (214, 78), (294, 78), (374, 78), (454, 52), (508, 170), (680, 150), (832, 64),
           (898, 70)]

OBJECTS = [
    obj(SHEET, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("CivManager_Details_Logo", SHEET, "PictureFrame", x=8, y=8, w=48, h=48),
    *[row for n, (x, w) in enumerate(COLUMNS, start=1)
      for row in (obj(f"CivManager_Button_Filter_{n}", SHEET, "Button", x=LIST_X + x, y=64, w=w, h=26,
                      states=button_states(26), tooltip="Sorts the colonies by this column."),
                  font(f"CivManager_Button_Filter_{n}_Font", f"CivManager_Button_Filter_{n}", face=BODY_FACE,
                       size=-10, color=TEXT, hover=ACCENT, bold=True))],
    obj("CivManager_Details_List_Back", SHEET, "CustomListBox", x=LIST_X, y=LIST_Y, w=W - 16, h=H - LIST_Y - 8),
]
REQUIRED = [SHEET, "CivManager_Details_Logo", "CivManager_Details_List_Back",
            *[f"CivManager_Button_Filter_{n}" for n in range(1, 11)]]
