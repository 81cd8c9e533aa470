"""The ship design focus panel (CShipDesignFocusWnd): the automatic designer's emphasis over the
three weapon classes and the three defence classes, a slider, a value and a lock per class, Done and
Cancel. The panel takes its background's size; the background is centred."""
from layoutwriter import look, obj
from pictures import Picture

from .common import ACCENT, BODY_FACE, TEXT, TITLE_FACE, button_states, checkbox, dialog_panel_look, label, panel_look
from layoutwriter import font

PACKAGE = "ShipDesignFocusWnd"
SCREEN = "CShipDesignFocusWnd"
CUSTOM = []
W, H = 560, 318
BACK = "Ship_Focus_Screen_Back"
THUMB = look(Picture("SliderThumb.png", (12, 20), "solid", colours=[(0x48, 0xC6, 0xFF)]))
# (stem, tooltip of the lock) in the order beam, missile, mass driver; the defence group adds "2".
ROWS = [("Beam", "Keeps this share while the others move."),
        ("Missile", "Keeps this share while the others move."),
        ("MassDriver", "Keeps this share while the others move.")]


def group(suffix, x0):
    rows = []
    for row, (stem, tip) in enumerate(ROWS):
        y = 84 + row * 62
        slider = f"Focus_{stem}_Slider{suffix}"
        lock = checkbox(f"Focus_{stem}_Lock{suffix}", BACK, x0 + 236, y, tip=tip)
        lock["TAG"] = "Button"
        rows += [
            *label(f"Focus_{stem}_Title{suffix}", BACK, x0, y, 220, 20, colour=TEXT),
            lock,
            obj(slider, BACK, "Slider", x=x0, y=y + 30, w=180, h=12, maximum=100,
                states={"Mouse away": panel_look(180, 12, inner=True)}),
            obj(f"{slider}_Thumb", slider, "Tab", x=0, y=-4, w=12, h=20, states={"Mouse away": THUMB}),
            *label(f"Focus_{stem}_Value{suffix}", BACK, x0 + 190, y + 26, 64, 20, colour=ACCENT, align=2),
        ]
    return rows


def button(name, x, tip):
    return [obj(name, BACK, "Button", x=x, y=H - 44, w=120, h=28, states=button_states(), tooltip=tip),
            font(f"{name}_Font", name, face=BODY_FACE, size=-12, color=TEXT, hover=ACCENT, bold=True)]


OBJECTS = [
    obj(BACK, tag="Frame", x=(1024 - W) // 2, y=(768 - H) // 2, w=W, h=H, states={"Mouse away": dialog_panel_look(W, H)},
        scripts={"Object.Left": f"System.ScreenWidth/2-{W // 2}", "Object.Top": f"System.ScreenHeight/2-{H // 2}"}),
    *label("Ship_Details_Diologue_Title", BACK, 16, 10, W - 32, 28, size=-18, face=TITLE_FACE),
    *label("Weapons_Focus_Title", BACK, 16, 50, 254, 22, size=-13, colour=ACCENT),
    *label("Defense_Focus_Title", BACK, 290, 50, 254, 22, size=-13, colour=ACCENT),
    obj("Ship_Focus_Divider", BACK, "Frame", x=278, y=50, w=4, h=196, no_image=True),
    *group("", 16),
    *group("2", 290),
    *button("Ship_Focus_Done_Button", W - 16 - 2 * 120 - 8, "Keeps these shares for the automatic designer."),
    *button("Ship_Focus_Cancel_Button", W - 16 - 120, "Closes the panel without changing the shares."),
]
REQUIRED = [o["OBJID"] for o in OBJECTS
            if o["TAG"] not in ("Font", "Tab") and o["OBJID"] != "Ship_Focus_Divider"]
