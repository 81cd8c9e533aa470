"""The invasion tactics dialog: the two sides' names, logos and figures, the tactics the attacker's
technology allows, the chosen tactic's picture, description and effects, the planet frame and
Attack and Cancel (CInvasionOptionsWnd). The dialog takes its back's size and place; the back is
centred."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import (ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, dialog_panel_look, label,
                     panel_look)

PACKAGE = "InvasionOptionsWnd"
SCREEN = "CInvasionOptionsWnd"
CUSTOM = ["ModelViewWindow"]
REQUIRED = ["Invasion_Window_Back", "Invasion_Options_Listbox_back", "Invasion_Attack_Button", "Invasion_Cancel_Button",
            "Invasion_Window_Title", "Invasion_List_Title", "Invasion_Title", "Invasion_Name_Left_Title",
            "Invasion_Name_Right_Title", "Invasion_Logo_Left_Picture", "Invasion_Logo_Right_Picture",
            "Invasion_Attacking_Map_Icon", "Invasion_Defending_Map_Icon", "Invasion_Attacking_Title",
            "Invasion_Defending_Title", "Invasion_Left_FText", "Invasion_Rights_FText",
            "Invasion_Attacking_Desplay_Image", "Invasion_Defending_Desplay_Image", "Invasion_Planet_Texture_Frame",
            "Invasion_Planet_Overlay", "Invasion_Defending_Race_Back", "Invasion_Map_Brackit_Top_Right",
            "Invasion_Map_Brackit_Bottom_Right", "Invasion_Desplay_Area_Back", "Invasion_Details_Title",
            "Invasion_Details_Picture", "Invasion_Left_Details_FText", "Invasion_Right_Details_FText"]
W, H = 860, 600
BACK = "Invasion_Window_Back"
SIDE_W = 260
BRACKET = look(Picture("InvasionBar.png", (16, 16), "solid", colours=[(0xFF, 0xFF, 0xFF)]), hueshift=True)


def text(name, parent, x, y, w, h, size=-11, colour=TEXT):
    return [obj(name, parent, "FormattedText", x=x, y=y, w=w, h=h),
            font(f"{name}_Font", name, face=BODY_FACE, size=size, color=colour, align=0)]


def button(name, x, tip):
    return [obj(name, BACK, "Button", x=x, y=H - 44, w=130, h=28, states=button_states(), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


def side(prefix, x, title, name, logo, icon, figures):
    return [
        obj(f"{prefix}_Back", BACK, "Frame", x=x, y=82, w=SIDE_W, h=230, states={"Mouse away": panel_look(SIDE_W, 230, inner=True)}),
        *label(title, f"{prefix}_Back", 12, 8, SIDE_W - 24, 20, colour=ACCENT),
        *label(name, f"{prefix}_Back", 64, 30, SIDE_W - 76, 22, size=-14),
        obj(logo, f"{prefix}_Back", "PictureFrame", x=12, y=30, w=44, h=44),
        obj(icon, f"{prefix}_Back", "PictureFrame", x=SIDE_W - 36, y=8, w=24, h=24),
        *text(figures, f"{prefix}_Back", 12, 82, SIDE_W - 24, 60, colour=TEXT_SECONDARY),
    ]


OBJECTS = [
    obj(BACK, tag="Frame", x=(1024 - W) // 2, y=(768 - H) // 2, w=W, h=H, states={"Mouse away": dialog_panel_look(W, H)},
        scripts={"Object.Left": f"System.ScreenWidth/2-{W // 2}", "Object.Top": f"System.ScreenHeight/2-{H // 2}"}),
    *label("Invasion_Window_Title", BACK, 16, 10, W - 32, 28, size=-18, face=TITLE_FACE),
    *label("Invasion_Title", BACK, 16, 44, W - 32, 26, size=-13, colour=TEXT_SECONDARY),
    *side("Invasion_Attacking_Race", 16, "Invasion_Attacking_Title", "Invasion_Name_Left_Title",
          "Invasion_Logo_Left_Picture", "Invasion_Attacking_Map_Icon", "Invasion_Left_FText"),
    obj("Invasion_Attacking_Desplay_Image", "Invasion_Attacking_Race_Back", "ModelViewWindow", x=12, y=150,
        w=SIDE_W - 24, h=68),
    *side("Invasion_Defending_Race", W - 16 - SIDE_W, "Invasion_Defending_Title", "Invasion_Name_Right_Title",
          "Invasion_Logo_Right_Picture", "Invasion_Defending_Map_Icon", "Invasion_Rights_FText"),
    obj("Invasion_Defending_Desplay_Image", "Invasion_Defending_Race_Back", "ModelViewWindow", x=12, y=150,
        w=SIDE_W - 24, h=68),
    obj("Invasion_Desplay_Area_Back", BACK, "Frame", x=16 + SIDE_W + 16, y=82, w=W - 2 * (SIDE_W + 32), h=230,
        states={"Mouse away": panel_look(W - 2 * (SIDE_W + 32), 230, inner=True)}),
    obj("Invasion_Planet_Texture_Frame", "Invasion_Desplay_Area_Back", "PictureFrame", x=(W - 2 * (SIDE_W + 32)) // 2 - 64,
        y=40, w=128, h=128),
    obj("Invasion_Planet_Overlay", "Invasion_Desplay_Area_Back", "PictureFrame", x=(W - 2 * (SIDE_W + 32)) // 2 - 64,
        y=40, w=128, h=128),
    obj("Invasion_Map_Brackit_Top_Right", "Invasion_Desplay_Area_Back", "Frame", x=W - 2 * (SIDE_W + 32) - 20, y=4,
        w=16, h=4, states={"Mouse away": BRACKET}),
    obj("Invasion_Map_Brackit_Bottom_Right", "Invasion_Desplay_Area_Back", "Frame", x=W - 2 * (SIDE_W + 32) - 20,
        y=222, w=16, h=4, states={"Mouse away": BRACKET}),
    *label("Invasion_List_Title", BACK, 16, 326, 240, 20, colour=ACCENT),
    obj("Invasion_Options_Listbox_back", BACK, "ListBox", x=16, y=350, w=240, h=H - 410,
        states={"Mouse away": panel_look(240, H - 410, inner=True)}),
    font("Invasion_Options_Listbox_Font", "Invasion_Options_Listbox_back", face=BODY_FACE, size=-12, color=TEXT,
         align=0),
    *label("Invasion_Details_Title", BACK, 272, 326, W - 288, 22, size=-14, colour=ACCENT),
    obj("Invasion_Details_Picture", BACK, "PictureFrame", x=272, y=352, w=128, h=96),
    *text("Invasion_Left_Details_FText", BACK, 412, 352, W - 428, 96, colour=TEXT_SECONDARY),
    *text("Invasion_Right_Details_FText", BACK, 272, 456, W - 288, H - 510),
    *button("Invasion_Attack_Button", W - 16 - 2 * 130 - 8, "Invades the planet with the chosen tactic."),
    *button("Invasion_Cancel_Button", W - 16 - 130, "Calls the invasion off."),
]
