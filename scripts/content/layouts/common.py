"""Looks every package shares: panels, buttons in their four states, entry wells, and the fonts of
LOOK.md (a sans face for running text, the title face for headings)."""
from layoutwriter import font, look, obj
from pictures import Picture

TEXT = 0xE6EDF5
TEXT_SECONDARY = 0x9FB2C8
TEXT_DISABLED = 0x5C6B7D
ACCENT = 0x48C6FF
# The accent pressed ("Mouse down"): a selected row.
PRESSED = 0x2A8FC4
WARNING = 0xF2C14E
TITLE_FACE = "BankGothic Md BT"
BODY_FACE = "Arial"
BODY_SIZE = -11

# A button picture is 64 x 28 and three-sliced with 8 px caps, so one set serves every width.
BUTTON_SIZE = (64, 28)
BUTTON_CAP = 8


# Panels are one small picture nine-sliced over any size: the caps keep the border, the corner cuts
# and the top highlight crisp, the middle stretches (LOOK.md).
PANEL_PICTURE = 32
PANEL_CAP = 8
# A dialog's panel is opaque: at 98 % the map's labels and the title's emblem still showed through.
DIALOG_PANEL_ALPHA = 255


def panel_look(w, h, inner=False):
    """A panel of any size from the shared nine-slice picture."""
    if min(w, h) <= PANEL_CAP:
        raise ValueError(f"a panel of {w} x {h} is smaller than its caps")
    picture = Picture("InnerPanel.png" if inner else "Panel.png", (PANEL_PICTURE, PANEL_PICTURE),
                      "inner_panel" if inner else "panel")
    caps = {"TILESTARTX": PANEL_CAP, "TILEENDX": PANEL_CAP, "TILESTARTY": PANEL_CAP, "TILEENDY": PANEL_CAP}
    return look(picture, tiling=caps)


def selectable_panel_states(w, h):
    """A list row's inner panel, and the same panel lit with the accent border while the row is the
    list's selection (the list shows a selected row in its down look); both are sliced as the
    normal look says."""
    selected = Picture("InnerPanel_Selected.png", (PANEL_PICTURE, PANEL_PICTURE), "inner_panel",
                       colours=(0x223A5C, ACCENT))
    return {"Mouse away": panel_look(w, h, inner=True), "Mouse down": look(selected)}


def list_rows(list_name, w, h):
    """A plain list's rows (its ListBoxEntry): the row under the mouse faintly lit and the selected
    row in the accent, so that the player sees what the list holds chosen."""
    def row(state, colour, alpha):
        return look(Picture(f"ListRow_{state}_{w}x{h}.png", (w, h), "solid", colours=(colour,), alpha=alpha))

    return obj(f"{list_name}_Row", list_name, "ListBoxEntry", x=0, y=0, w=w, h=h,
               states={"Mouse over": row("Over", ACCENT, 36), "Mouse down": row("Selected", PRESSED, 150)})


def button_states(height=BUTTON_SIZE[1]):
    """The four looks of a tinted button, each from the shared three-slice pictures."""
    caps = {"TILESTARTX": BUTTON_CAP, "TILEENDX": BUTTON_CAP}

    def picture(state):
        size = "" if height == BUTTON_SIZE[1] else f"_{height}"
        return Picture(f"Button_{state}{size}.png", (BUTTON_SIZE[0], height), "button", state=state)

    return {
        "Mouse away": look(picture("normal"), hueshift=True, tiling=caps),
        "Mouse over": look(picture("over")),
        "Mouse down": look(picture("down")),
        "Hide": look(picture("disabled")),
    }


# An entry well is a narrow picture of the field's height, three-sliced across like the buttons; a
# picture as wide as a long field (past the window library's 256 px texture pieces) was not drawn.
ENTRY_PICTURE_WIDTH = 32
ENTRY_CAP = 4


def entry_look(w, h):
    if w <= 2 * ENTRY_CAP:
        raise ValueError(f"an entry well of {w} x {h} is narrower than its caps")
    caps = {"TILESTARTX": ENTRY_CAP, "TILEENDX": ENTRY_CAP}
    return look(Picture(f"Entry_{h}.png", (ENTRY_PICTURE_WIDTH, h), "entry"), tiling=caps)


def dialog_panel_look(w, h):
    """The top panel of a window that stands over another screen and waits for an answer (a
    dialog, a report, a login) or covers the main screen (a full screen): the same glass made
    opaque, so that the screen under it, its text too, does not show through. Panels of the main
    screen itself (side lists, the context area) keep panel_look, glass over the map."""
    if min(w, h) <= PANEL_CAP:
        raise ValueError(f"a panel of {w} x {h} is smaller than its caps")
    picture = Picture("DialogPanel.png", (PANEL_PICTURE, PANEL_PICTURE), "panel", alpha=DIALOG_PANEL_ALPHA)
    caps = {"TILESTARTX": PANEL_CAP, "TILEENDX": PANEL_CAP, "TILESTARTY": PANEL_CAP, "TILEENDY": PANEL_CAP}
    return look(picture, tiling=caps)


def entry_field(name, parent, x, y, w, h, maximum):
    """An entry field in its well. A text control draws no picture for its normal look (the window
    library reads none for it), so the well is a frame of its own, written before the field so that
    it lies under it."""
    return [obj(f"{name}_Well", parent, "Frame", x=x, y=y, w=w, h=h, states={"Mouse away": entry_look(w, h)}),
            obj(name, parent, "String", x=x, y=y, w=w, h=h, maximum=maximum)]


def spinner(name, parent, x, y, w, h=24, tip=None):
    """A spinner: its value display between a down and an up button (the names tell the window
    library which button steps which way)."""
    return [
        obj(name, parent, "Spinner", x=x, y=y, w=w, h=h, states={"Mouse away": entry_look_any(w, h)},
            tooltip=tip),
        obj(f"{name}_Down", name, "Button", x=0, y=0, w=h, h=h, states=button_states(h)),
        obj(f"{name}_Value", name, "StaticString", x=h, y=0, w=w - 2 * h, h=h),
        font(f"{name}_Font", f"{name}_Value", face=BODY_FACE, size=-12, color=TEXT),
        obj(f"{name}_Up", name, "Button", x=w - h, y=0, w=h, h=h, states=button_states(h)),
    ]


def combo(name, parent, x, y, w, h=24, rows=8, tip=None):
    """A combo box: its shown choice, the button that opens it and the list below."""
    return [
        obj(name, parent, "ComboBox", x=x, y=y, w=w, h=h, states={"Mouse away": entry_look_any(w, h)},
            tooltip=tip),
        obj(f"{name}_Display", name, "StaticString", x=4, y=0, w=w - h - 8, h=h),
        font(f"{name}_Font", f"{name}_Display", face=BODY_FACE, size=-12, color=TEXT, align=0),
        obj(f"{name}_Button", name, "Button", x=w - h, y=0, w=h, h=h, states=button_states(h)),
        obj(f"{name}_List", name, "ListBox", x=0, y=h, w=w, h=rows * 16,
            states={"Mouse away": panel_look(w, rows * 16, inner=True)}),
        font(f"{name}_List_Font", f"{name}_List", face=BODY_FACE, size=-11, color=TEXT, align=0),
    ]


def checkbox(name, parent, x, y, size=18, tip=None):
    """A square box: its ticked look is the pressed one."""
    def picture(state):
        return Picture(f"Check_{state}_{size}.png", (size, size), "button", state=state)

    states = {"Mouse away": look(picture("normal"), hueshift=True), "Mouse over": look(picture("over")),
              "Mouse down": look(Picture(f"Check_on_{size}.png", (size, size), "icon", colours=[ACCENT],
                                         symbol="diamond")),
              "Hide": look(picture("disabled"))}
    return obj(name, parent, "Checkbox", x=x, y=y, w=size, h=size, states=states, tooltip=tip)


def label(name, parent, x, y, w, h=20, size=BODY_SIZE - 1, colour=TEXT, align=0, face=BODY_FACE):
    return [obj(name, parent, "StaticString", x=x, y=y, w=w, h=h),
            font(f"{name}_Font", name, face=face, size=size, color=colour, align=align)]


def entry_look_any(w, h):
    return look(Picture(f"Entry_{w}x{h}.png", (w, h), "entry"))
