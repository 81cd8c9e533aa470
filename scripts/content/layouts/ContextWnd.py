"""The plain side panel (CContextWnd), a page of the main screen's context area, for a selected star,
anomaly, resource, asteroid field, ascension crystal or uncolonised planet: the object turning in a
model view on the left, its name over a description on the right, the planet class icon in the
model's corner and the rename button for a star. The panel takes the frame's size and sits at 0,0."""
from layoutwriter import font, obj

from .common import ACCENT, BODY_FACE, BODY_SIZE, TEXT, TITLE_FACE, button_states, panel_look

PACKAGE = "ContextWnd"
SCREEN = "CContextWnd"
CUSTOM = ["ModelViewWindow"]
W, H = 420, 160
BACK = "Context_Window"
MODEL = 136
TEXT_X = MODEL + 18


def button(name, x, y, w):
    return [obj(name, BACK, "Button", x=x, y=y, w=w, h=22, states=button_states(22)),
            font(f"{name}_Font", name, face=BODY_FACE, size=-10, color=TEXT, hover=ACCENT, bold=True)]


OBJECTS = [
    obj(BACK, tag="Frame", x=0, y=0, w=W, h=H, states={"Mouse away": panel_look(W, H, inner=True)}),
    obj("Context_Model_Frame", BACK, "Frame", x=6, y=6, w=MODEL + 4, h=H - 12,
        states={"Mouse away": panel_look(MODEL + 4, H - 12, inner=True)}),
    obj("Context_Object_Modle", BACK, "ModelViewWindow", x=8, y=8, w=MODEL, h=H - 16),
    obj("Context_Object_Type_Icon", BACK, "PictureFrame", x=MODEL - 18, y=H - 32, w=20, h=20),
    obj("Context_Name_Title", BACK, "StaticString", x=TEXT_X, y=6, w=W - TEXT_X - 74, h=22),
    font("Context_Name_Title_Font", "Context_Name_Title", face=TITLE_FACE, size=-15, color=ACCENT, align=0),
    *button("Context_Rename_Button", W - 68, 6, 62),
    obj("Context_FText", BACK, "FormattedText", x=TEXT_X, y=32, w=W - TEXT_X - 8, h=H - 40),
    font("Context_FText_Font", "Context_FText", face=BODY_FACE, size=BODY_SIZE - 1, color=TEXT, align=0),
    *button("Context_Button_1", TEXT_X, H - 28, 80),
    *button("Context_Button_2", TEXT_X + 86, H - 28, 80),
    *button("Context_Button_3", TEXT_X + 172, H - 28, 80),
]
REQUIRED = [BACK, "Context_Object_Modle", "Context_Name_Title", "Context_FText", "Context_Rename_Button",
            "Context_Object_Type_Icon"]
