"""The race designer's abilities page: the abilities with options, the options of the chosen one,
the points left, the special ability and the race's abilities summed (CSetupAbilitiesWnd)."""
from layoutwriter import font, obj

from .common import (ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, entry_look_any, label,
                     panel_look)

PACKAGE = "CustomAbilitieWnd"
SCREEN = "CSetupAbilitiesWnd"
CUSTOM = []
SPIN = "CustomAbilitie_Special_Disctiption_Spinner_Back"
REQUIRED = ["CustomAbilitie_Tab_Back", "CustomAbilitie_Tab_Title", "CustomAbilitie_Points_Title",
            "CustomAbilitie_Points_Value", "CustomAbilitie_Reset_Button", "CustomAbilitie_Avalible_Listbox",
            "CustomAbilitie_Selected_List_Back", "CustomAbilitie_Discription_FText",
            "CustomAbilitie_Racial_Bonus_title", "CustomAbilitie_Special_Title", SPIN,
            "CustomAbilitie_Special_Disctiption_Spinner_Down", "CustomAbilitie_Special_Disctiption_Spinner_Up",
            "CustomAbilitie_Special_Disctiption_Title", "CustomAbilitie_Abilities_Title",
            "CustomAbilitie_Abilities_FText"]
W, H = 728, 588
BACK = "CustomAbilitie_Tab_Back"


def listing(name, tag, x, y, w, h):
    return [obj(name, BACK, tag, x=x, y=y, w=w, h=h, states={"Mouse away": panel_look(w, h, inner=True)}),
            font(f"{name}_Font", name, face=BODY_FACE, size=-11, color=TEXT, align=0)]


def text(name, x, y, w, h, colour=TEXT):
    return [obj(name, BACK, "FormattedText", x=x, y=y, w=w, h=h),
            font(f"{name}_Font", name, face=BODY_FACE, size=-11, color=colour, align=0)]


OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": panel_look(W, H)}),
    *label("CustomAbilitie_Tab_Title", BACK, 16, 10, 400, 28, size=-18, face=TITLE_FACE),
    *label("CustomAbilitie_Points_Title", BACK, 440, 14, 160, 20, colour=TEXT_SECONDARY),
    *label("CustomAbilitie_Points_Value", BACK, 600, 12, 40, 24, size=-16, face=TITLE_FACE, colour=ACCENT),
    obj("CustomAbilitie_Reset_Button", BACK, "Button", x=W - 84, y=10, w=68, h=28, states=button_states(),
        tooltip="Takes back every option bought."),
    font("CustomAbilitie_Reset_Button_Font", "CustomAbilitie_Reset_Button", face=BODY_FACE, size=-12, color=TEXT,
         hover=ACCENT, bold=True),
    *listing("CustomAbilitie_Avalible_Listbox", "ListBox", 16, 48, 260, 300),
    obj("CustomAbilitie_Selected_List_Back", BACK, "CustomListBox", x=292, y=48, w=420, h=150,
        states={"Mouse away": panel_look(420, 150, inner=True)}),
    *label("CustomAbilitie_Racial_Bonus_title", BACK, 292, 206, 420, 20, colour=ACCENT),
    *text("CustomAbilitie_Discription_FText", 292, 230, 420, 118, TEXT_SECONDARY),
    *label("CustomAbilitie_Special_Title", BACK, 16, 364, 260, 20, colour=ACCENT),
    obj(SPIN, BACK, "Spinner", x=16, y=388, w=260, h=24, states={"Mouse away": entry_look_any(260, 24)}),
    obj("CustomAbilitie_Special_Disctiption_Spinner_Down", SPIN, "Button", x=0, y=0, w=24, h=24,
        states=button_states(24)),
    obj(f"{SPIN}_Value", SPIN, "StaticString", x=24, y=0, w=212, h=24),
    font(f"{SPIN}_Font", f"{SPIN}_Value", face=BODY_FACE, size=-12, color=TEXT),
    obj("CustomAbilitie_Special_Disctiption_Spinner_Up", SPIN, "Button", x=236, y=0, w=24, h=24,
        states=button_states(24)),
    *text("CustomAbilitie_Special_Disctiption_Title", 16, 420, 260, 152, TEXT_SECONDARY),
    *label("CustomAbilitie_Abilities_Title", BACK, 292, 364, 420, 20, colour=ACCENT),
    *text("CustomAbilitie_Abilities_FText", 292, 388, 420, 184),
]
