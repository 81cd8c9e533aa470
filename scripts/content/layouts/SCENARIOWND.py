"""The scenario chooser: the scenario files in a combo box, the chosen one's description and the
victories it allows, and Accept (CScenarioWnd). The chooser takes its back's size and place; the
back is centred."""
from layoutwriter import font, obj

from .common import (ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, combo, dialog_panel_look,
                     panel_look)

PACKAGE = "SCENARIOWND"
SCREEN = "CScenarioWnd"
CUSTOM = []
REQUIRED = ["Scenario_Title", "Scenario_Accept_Button", "Scenario_Combo_Container", "Scenaro_Details_FormattedText",
            "Scenaro_MoreDetails_FText"]
W, H = 520, 420

OBJECTS = [
    obj("Scenario_Back", tag="Frame", x=(1024 - W) // 2, y=(768 - H) // 2, w=W, h=H,
        states={"Mouse away": dialog_panel_look(W, H)},
        scripts={"Object.Left": f"System.ScreenWidth/2-{W // 2}", "Object.Top": f"System.ScreenHeight/2-{H // 2}"}),
    obj("Scenario_Title", "Scenario_Back", "StaticString", x=16, y=10, w=W - 32, h=28),
    font("Scenario_Title_Font", "Scenario_Title", face=TITLE_FACE, size=-18, color=TEXT, align=0),
    obj("Scenaro_Details_FormattedText", "Scenario_Back", "FormattedText", x=16, y=84, w=W - 32, h=140),
    font("Scenaro_Details_Font", "Scenaro_Details_FormattedText", face=BODY_FACE, size=-11, color=TEXT, align=0),
    obj("Scenaro_MoreDetails_FText", "Scenario_Back", "FormattedText", x=16, y=232, w=W - 32, h=120),
    font("Scenaro_MoreDetails_Font", "Scenaro_MoreDetails_FText", face=BODY_FACE, size=-11, color=TEXT_SECONDARY,
         align=0),
    obj("Scenario_Accept_Button", "Scenario_Back", "Button", x=W - 16 - 140, y=H - 44, w=140, h=28,
        states=button_states(), tooltip="Takes this scenario."),
    font("Scenario_Accept_Font", "Scenario_Accept_Button", face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT,
         bold=True),
    *combo("Scenario_Combo_Container", "Scenario_Back", 16, 46, W - 32, tip="The scenarios to choose from."),
]
