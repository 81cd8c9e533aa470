"""One colony row of the colony list (CCivManagerListEntryWnd): the planet's picture with its
defence mark, name, class, the three productions each with its focus box, approval, construction,
starport, population and income."""
from layoutwriter import font, obj

from .common import BODY_FACE, TEXT, checkbox, panel_look

from .CivManagerListWnd import COLUMNS

PACKAGE = "CivManagerListEntryWnd"
SCREEN = "CCivManagerListEntryWnd"
CUSTOM = []
W, H = 976, 40
BACK = "CivManager_Details_Entry_Back"
TITLES = ["CivManager_Name_Title", "CivManager_Class_Title", "CivManager_Military_Title", "CivManager_Social_Title",
          "CivManager_Research_Title", "CivManager_Aproval_Title", "CivManager_Building_Title",
          "CivManager_Starport_Title", "CivManager_Pop_Title", "CivManager_Class_Title2"]
FOCUS = {2: "CivManager_Military_Button", 3: "CivManager_Social_Button", 4: "CivManager_Research_Button"}


def column(n):
    x, w = COLUMNS[n]
    rows = []
    if n in FOCUS:
        rows.append(checkbox(FOCUS[n], BACK, x, 11, tip="Makes this the colony's production focus."))
        x, w = x + 22, w - 22
    # The starport text is a button: a click opens the quick build popup for ships.
    tag = "Button" if n == 7 else "StaticString"
    rows += [obj(TITLES[n], BACK, tag, x=x, y=10, w=w, h=20),
             font(f"{TITLES[n]}_Font", TITLES[n], face=BODY_FACE, size=-11, color=TEXT, align=0, bold=n == 0)]
    return rows


OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("CivManager_Planet_Image", BACK, "PictureFrame", x=4, y=4, w=32, h=32),
    obj("CivManager_Planet_Deffence_Shield", BACK, "PictureFrame", x=22, y=22, w=16, h=16),
    *[row for n in range(10) for row in column(n)],
]
REQUIRED = [BACK, "CivManager_Planet_Image", "CivManager_Planet_Deffence_Shield", *TITLES, *FOCUS.values()]
