"""One volley of the fleet battle screen's combat log: the attacker's name and the weapon classes it
fired, the target's name and the defence classes that met the volley, and the damage
(CCombatLogEntryWnd)."""
from layoutwriter import font, look, obj
from pictures import Picture

from .common import BODY_FACE, TEXT

PACKAGE = "CombatLogEntryWnd"
SCREEN = "CCombatLogEntryWnd"
CUSTOM = []
W, H = 390, 20
ICONS = [("Combat_Log_Beam", "bolt", 0x48C6FF, 120), ("Combat_Log_Mass", "circle", 0xC8D060, 138),
         ("Combat_Log_Missile", "arrow", 0xFF9F48, 156), ("Combat_Log_Shield", "shield", 0x48C6FF, 276),
         ("Combat_Log_Armor", "square", 0xC8D060, 294), ("Combat_Log_Point", "cross", 0xFF9F48, 312)]
REQUIRED = (["Combat_Log_Entry_Back", "Combat_Log_Entry_Name_Title_1", "Combat_Log_Entry_Name_Title_2",
             "Combat_Log_Damage_Value"] + [name for name, _, _, _ in ICONS])


def text(name, x, w, align=0):
    return [obj(name, "Combat_Log_Entry_Back", "StaticString", x=x, y=1, w=w, h=18),
            font(f"{name}_Font", name, face=BODY_FACE, size=-11, color=TEXT, align=align)]


OBJECTS = [
    obj("Combat_Log_Entry_Back", tag="Frame", w=W, h=H, no_image=True),
    *text("Combat_Log_Entry_Name_Title_1", 4, 112),
    *text("Combat_Log_Entry_Name_Title_2", 176, 96),
    *text("Combat_Log_Damage_Value", W - 60, 56, align=2),
]


def dimmed(colour):
    """The icon's colour at a third of its strength: the look of a weapon or defence not used."""
    return sum(((colour >> shift & 0xFF) * 35 // 100) << shift for shift in (16, 8, 0))


# A weapon or defence class the volley did not use is disabled and shows its dim "Hide" look.
for name, symbol, colour, x in ICONS:
    OBJECTS.append(obj(name, "Combat_Log_Entry_Back", "Frame", x=x, y=2, w=16, h=16,
                       states={"Mouse away": look(Picture(f"CombatLog_{symbol}_16.png", (16, 16), "icon",
                                                          colours=[colour], symbol=symbol)),
                               "Hide": look(Picture(f"CombatLog_{symbol}_16_dim.png", (16, 16), "icon",
                                                    colours=[dimmed(colour)], symbol=symbol))}))
