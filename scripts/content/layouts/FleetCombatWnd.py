"""The fleet battle screen: the battle's scene view over the whole screen, the title and the two
fleet names, and the details panel at the bottom with each side's statistics page or ship list
(tabs "_1" for the attacker, "_2" for the defender), the running combat log and the playback
buttons (play, pause, restart, skip to the end, speed, camera, report, done) (CFleetCombatWnd)."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import ACCENT, BODY_FACE, TEXT, TEXT_SECONDARY, TITLE_FACE, button_states, label, panel_look

PACKAGE = "FleetCombatWnd"
SCREEN = "CFleetCombatWnd"
CUSTOM = ["SceneViewWindow"]
W, H = 1024, 768
BACK = "FleetCombat_Screen_Back"
PANEL = "FleetCombat_Desplay_Container"
# The panel's top strip holds the two hide buttons, inside the panel so that the mouse finds them.
STRIP = 24
PANEL_Y, PANEL_H = 468 - STRIP, 300 + STRIP
BODY_H = PANEL_H - STRIP
SIDE_W = 300
LOG_X = SIDE_W + 16
LOG_W = W - 2 * SIDE_W - 32
FIGURES = [("Beam", "bolt", 0x48C6FF), ("Mass", "circle", 0xC8D060), ("Missile", "arrow", 0xFF9F48),
           ("Shield", "shield", 0x48C6FF), ("Armor", "square", 0xC8D060), ("Point", "cross", 0xFF9F48)]
PLAYBACK = [("FleetCombat_Start_Button", "|<", "Replays the battle from its beginning."),
            ("FleetCombat_Play_Button", ">", "Plays the battle."),
            ("FleetCombat_Pause_Button", "||", "Pauses the battle."),
            ("FleetCombat_End_Button", ">|", "Skips to the end of the battle and shows the report.")]


def button(name, parent, x, y, w, tip, h=26):
    return [obj(name, parent, "Button", x=x, y=y, w=w, h=h, states=button_states(h), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-11, color=TEXT, hover=ACCENT, bold=True)]


def side(n, x):
    stats = f"FleetCombat_Stats_Back_{n}"
    out = [
        obj(f"FleetCombat_Side_Back_{n}", PANEL, "Frame", x=x, y=STRIP + 8, w=SIDE_W, h=BODY_H - 16,
            states={"Mouse away": panel_look(SIDE_W, BODY_H - 16, inner=True)}),
        obj(f"FleetCombat_Stats_Logo_{n}", f"FleetCombat_Side_Back_{n}", "PictureFrame", x=8, y=6, w=32, h=32),
        *label(f"FleetCombat_Fleetname_Title_{n}", f"FleetCombat_Side_Back_{n}", 46, 6, SIDE_W - 54, 20, size=-13),
        *label(f"FleetCombat_Fleet_Count_Title_{n}", f"FleetCombat_Side_Back_{n}", 46, 24, SIDE_W - 54, 16,
               colour=TEXT_SECONDARY),
        *button(f"FleetCombat_Stats_Tab_{n}", f"FleetCombat_Side_Back_{n}", 8, 44, 100, "Shows the side's figures.",
                24),
        *button(f"FleetCombat_Ships_Tab_{n}", f"FleetCombat_Side_Back_{n}", 112, 44, 100, "Shows the side's ships.",
                24),
        *label(f"FleetCombat_Stats_Tab_Title_{n}", f"FleetCombat_Stats_Tab_{n}", 0, 3, 100, 18, align=1),
        *label(f"FleetCombat_Ships_Tab_Title_{n}", f"FleetCombat_Ships_Tab_{n}", 0, 3, 100, 18, align=1),
        obj(stats, f"FleetCombat_Side_Back_{n}", "Frame", x=8, y=74, w=SIDE_W - 16, h=BODY_H - 98, no_image=True),
        *label(f"FleetCombat_Stats_Title_{n}", stats, 0, 0, SIDE_W - 16, 20, colour=ACCENT),
        *label(f"FleetCombat_Stats_More_Title_{n}", stats, 0, 24, 120, 20, colour=TEXT_SECONDARY),
        *label(f"FleetCombat_Stats_More_Value_{n}", stats, 124, 24, SIDE_W - 140, 20, align=2),
        obj(f"FleetCombat_Ships_Grid_Back_{n}", f"FleetCombat_Side_Back_{n}", "CustomListBox", x=8, y=74,
            w=SIDE_W - 16, h=BODY_H - 98),
    ]
    for i, (word, symbol, colour) in enumerate(FIGURES):
        column, row = i % 3, i // 3
        fx, fy = column * 92, 56 + row * 28
        out += [obj(f"FleetCombat_{word}_Image_{n}", stats, "Frame", x=fx, y=fy, w=20, h=20,
                    states={"Mouse away": look(Picture(f"FleetCombat_{symbol}_20.png", (20, 20), "icon",
                                                       colours=[colour], symbol=symbol))}),
                *label(f"FleetCombat_{word}_Value_{n}", stats, fx + 24, fy, 60, 20, size=-12)]
    return out


OBJECTS = [
    obj(BACK, tag="Frame", w=W, h=H, no_image=True),
    obj("FleetCombat_3D_Window", BACK, "SceneViewWindow", x=0, y=0, w=W, h=H),
    *label("FleetCombat_Title", BACK, 16, 10, W - 32, 30, size=-20, face=TITLE_FACE),
    obj(PANEL, BACK, "Frame", x=0, y=PANEL_Y, w=W, h=PANEL_H, states={"Mouse away": panel_look(W, PANEL_H)}),
    *side(1, 8),
    *side(2, W - 8 - SIDE_W),
    obj("FleetCombat_Log_Frame", PANEL, "Frame", x=LOG_X, y=STRIP + 8, w=LOG_W, h=BODY_H - 56,
        states={"Mouse away": panel_look(LOG_W, BODY_H - 56, inner=True)}),
    *label("FleetCombat_Log_Attack_Title", "FleetCombat_Log_Frame", 8, 4, 110, 18, colour=TEXT_SECONDARY),
    *label("FleetCombat_Log_WEP_Title", "FleetCombat_Log_Frame", 120, 4, 56, 18, colour=TEXT_SECONDARY),
    *label("FleetCombat_Log_Defending_Title", "FleetCombat_Log_Frame", 180, 4, 110, 18, colour=TEXT_SECONDARY),
    *label("FleetCombat_Log_DEF_Title", "FleetCombat_Log_Frame", 272, 4, 56, 18, colour=TEXT_SECONDARY),
    *label("FleetCombat_Log_Damage_Title", "FleetCombat_Log_Frame", LOG_W - 62, 4, 56, 18, colour=TEXT_SECONDARY,
           align=2),
    obj("FleetCombat_Log_Back", "FleetCombat_Log_Frame", "CustomListBox", x=4, y=24, w=LOG_W - 8, h=BODY_H - 84),
    *[row for i, (name, caption, tip) in enumerate(PLAYBACK) for row in button(name, PANEL, LOG_X + i * 44,
                                                                               PANEL_H - 42, 40, tip)],
    *button("FleetCombat_Speed_Button", PANEL, LOG_X + 180, PANEL_H - 42, 120, "Faster (right click: slower)."),
    *button("FleetCombat_Camera_Button", PANEL, LOG_X + 304, PANEL_H - 42, 108, "Next camera (right click: back)."),
    *button("FleetCombat_Details_Down_Button_Left", PANEL, 8, 2, 24, "Hides the details.", 20),
    *button("FleetCombat_Details_Down_Button_Right", PANEL, W - 32, 2, 24, "Hides the details.", 20),
    *button("FleetCombat_Show_Details_Button", BACK, (W - 160) // 2, H - 32, 160, "Shows the details."),
    *label("FleetCombat_Show_Details_Title", "FleetCombat_Show_Details_Button", 0, 4, 160, 18, align=1),
    *button("FleetCombat_Report_Button", BACK, W - 16 - 2 * 120 - 8, 12, 120, "Skips to the end and shows the report."),
    *button("FleetCombat_Done_Button", BACK, W - 16 - 120, 12, 120, "Ends the battle and returns to the map."),
]
REQUIRED = [o["OBJID"] for o in OBJECTS if o["TAG"] != "Font" and o["OBJID"] not in
            ("FleetCombat_Log_Frame", "FleetCombat_Side_Back_1", "FleetCombat_Side_Back_2")]
