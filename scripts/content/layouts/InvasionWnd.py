"""The invasion screen: the title, the attacker's figures on the left and the defender's on the
right with their troop bars, the movie of the planet's notable improvement in the middle, the
tilted planet surface with the army icons below it, the planet frame and the Attack (Skip battle,
Done) button (CInvasionWnd). The screen fills 1024 x 768."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import (ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, dialog_panel_look, label,
                     panel_look)

PACKAGE = "InvasionWnd"
SCREEN = "CInvasionWnd"
CUSTOM = ["Bink", "MapWindow", "SceneViewWindow"]
SIDES = ["Left", "Right"]
REQUIRED = (["Invasion_Window_Back", "Invasion_Window_Title", "Invasion_Attack_Button", "Invasion_Left_FText",
             "Invasion_Name_Left_Title", "Invasion_Name_Right_Title", "Invasion_Logo_Left_Picture",
             "Invasion_Logo_Right_Picture", "Invasion_Attacking_Map_Icon", "Invasion_Defending_Map_Icon",
             "Invasion_Advantage_Title", "Invasion_Advantage_Value", "Invasion_Defender_Value",
             "Invasion_Left_Bonus_Title", "Invasion_Right_Bonus_Title", "Invasion_Attacking_Status",
             "Invasion_Defending_Status", "Invasion_Planet_Texture_Frame", "Invasion_Planet_Overlay",
             "Invasion_Map_Window", "InvasionBattle_Screen_Back", "Invasion_Defending_Race_Back",
             "Invasion_Defending_Desplay_Frame", "Invasion_Map_Brackit_Top_Right", "Invasion_Map_Brackit_Bottom_Right",
             "Invasion_Desplay_Area_Back"]
            + [f"Invasion_{s}_{k}_{t}" for s in SIDES for k in ("Off", "Def", "Tech", "Troops") for t in ("Title", "Value")])
W, H = 1024, 768
BACK = "Invasion_Window_Back"
SIDE_W = 240
MID_X = SIDE_W + 32
MID_W = W - 2 * MID_X
BAR = look(Picture("InvasionBar.png", (16, 16), "solid", colours=[(0xFF, 0xFF, 0xFF)]), hueshift=True)
# A troop bar: its well (the normal look) and the fill its value uncovers from the left (the pressed
# look), each the bar's own size; the side's colour tints both.
TROOP_BAR_W, TROOP_BAR_H = SIDE_W - 24, 16
TROOP_WELL = look(Picture("InvasionTroopWell.png", (TROOP_BAR_W, TROOP_BAR_H), "entry"))
TROOP_FILL = look(Picture("InvasionTroopFill.png", (TROOP_BAR_W, TROOP_BAR_H), "solid", colours=[(0xFF, 0xFF, 0xFF)]))


def side(prefix, x, name, logo, icon, bar, figures_side, bonus):
    out = [
        obj(prefix, BACK, "Frame", x=x, y=56, w=SIDE_W, h=420, states={"Mouse away": panel_look(SIDE_W, 420, inner=True)}),
        obj(logo, prefix, "PictureFrame", x=12, y=12, w=56, h=56),
        *label(name, prefix, 76, 14, SIDE_W - 88, 24, size=-15),
        obj(icon, prefix, "PictureFrame", x=SIDE_W - 36, y=44, w=24, h=24),
    ]
    for row, key in enumerate(("Off", "Def", "Tech", "Troops")):
        y = 84 + row * 30
        out += label(f"Invasion_{figures_side}_{key}_Title", prefix, 12, y, 140, 22, colour=TEXT_SECONDARY)
        out += label(f"Invasion_{figures_side}_{key}_Value", prefix, 152, y, SIDE_W - 164, 22, size=-13, align=2)
    out += label(bonus, prefix, 12, 210, SIDE_W - 24, 22, colour=ACCENT)
    out += [obj(bar, prefix, "StatusBar", x=12, y=240, w=TROOP_BAR_W, h=TROOP_BAR_H, maximum=100,
                states={"Mouse away": TROOP_WELL, "Mouse down": TROOP_FILL})]
    return out


OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, states={"Mouse away": dialog_panel_look(W, H)}),
    *label("Invasion_Window_Title", BACK, 16, 12, W - 32, 30, size=-20, face=TITLE_FACE),
    *side("Invasion_Attacking_Race_Back", 16, "Invasion_Name_Left_Title", "Invasion_Logo_Left_Picture",
          "Invasion_Attacking_Map_Icon", "Invasion_Attacking_Status", "Left", "Invasion_Left_Bonus_Title"),
    *side("Invasion_Defending_Race_Back", W - 16 - SIDE_W, "Invasion_Name_Right_Title", "Invasion_Logo_Right_Picture",
          "Invasion_Defending_Map_Icon", "Invasion_Defending_Status", "Right", "Invasion_Right_Bonus_Title"),
    *label("Invasion_Advantage_Title", "Invasion_Attacking_Race_Back", 12, 290, 140, 22, colour=ACCENT),
    *label("Invasion_Advantage_Value", "Invasion_Attacking_Race_Back", 152, 290, SIDE_W - 164, 22, size=-16, align=2),
    *label("Invasion_Defender_Value", "Invasion_Defending_Race_Back", 152, 290, SIDE_W - 164, 22, size=-16, align=2),
    obj("Invasion_Planet_Texture_Frame", "Invasion_Defending_Race_Back", "PictureFrame", x=(SIDE_W - 96) // 2, y=318,
        w=96, h=96),
    obj("Invasion_Planet_Overlay", "Invasion_Defending_Race_Back", "PictureFrame", x=(SIDE_W - 96) // 2, y=318, w=96,
        h=96),
    obj("Invasion_Desplay_Area_Back", BACK, "Frame", x=MID_X, y=56, w=MID_W, h=300,
        states={"Mouse away": panel_look(MID_W, 300, inner=True)}),
    obj("Invasion_Defending_Desplay_Frame", "Invasion_Desplay_Area_Back", "Frame", x=4, y=4, w=MID_W - 8, h=292,
        no_image=True),
    obj("InvasionBattle_Screen_Back", "Invasion_Defending_Desplay_Frame", "Bink", x=0, y=0, w=MID_W - 8, h=292),
    obj("Invasion_Map_Back", BACK, "Frame", x=MID_X, y=368, w=MID_W, h=MID_W // 2 + 8,
        states={"Mouse away": panel_look(MID_W, MID_W // 2 + 8, inner=True)}),
    obj("Invasion_Map_Window", "Invasion_Map_Back", "MapWindow", x=4, y=4, w=MID_W - 8, h=MID_W // 2),
    obj("Invasion_Map_Brackit_Top_Right", "Invasion_Map_Back", "Frame", x=MID_W - 28, y=2, w=24, h=4,
        states={"Mouse away": BAR}),
    obj("Invasion_Map_Brackit_Bottom_Right", "Invasion_Map_Back", "Frame", x=MID_W - 28, y=MID_W // 2 + 2, w=24, h=4,
        states={"Mouse away": BAR}),
    obj("Invasion_Left_FText", BACK, "FormattedText", x=16, y=488, w=SIDE_W, h=200),
    font("Invasion_Left_FText_Font", "Invasion_Left_FText", face=BODY_FACE, size=-13, color=TEXT, align=0),
    obj("Invasion_Attack_Button", BACK, "Button", x=W - 16 - 180, y=H - 52, w=180, h=32, states=button_states(32),
        tooltip="Attacks; then skips the battle; then closes the screen."),
    font("Invasion_Attack_Button_Font", "Invasion_Attack_Button", face=BODY_FACE, size=-13, color=TEXT, hover=ACCENT,
         bold=True),
]
