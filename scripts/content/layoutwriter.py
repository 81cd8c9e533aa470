"""The layout writer: one table per package in, "package.ini" text and its pictures zipped into
Screens/NAME.dxpack out, plus the package's tooltips for Data/English/ToolTips.tips.

A table is a Python module under layouts/ with:
    PACKAGE   the package name ("MessageBoxWnd"); also the tooltip section
    SCREEN    the class that loads it (for the manifest and messages)
    REQUIRED  every control name the screen looks up, letter for letter
    CUSTOM    the custom TAG keywords the screen registers before loading it
    OBJECTS   the objects, parents first, made with obj() and font()
Texts are written in Windows-1252 with CR LF line ends; keys in the exact case the parser matches.
"""
import io
import re
import zipfile

# TAG keywords the window library knows, as written in its table, with their type numbers.
# "CheckBox" is the second spelling that control creation takes for a check box.
TABLE_KEYWORDS = {
    "Tab": 0, "Long": 2, "Ulong": 3, "SHORT": 4, "Ushort": 5, "Char": 6, "Byte": 7, "Float": 8,
    "Ulflag": 9, "Usflag": 10, "Bflag": 11, "String": 12, "StaticString": 13, "Button": 14,
    "Checkbox": 14, "CheckBox": 14, "ListBox": 15, "ListBoxEntry": 16, "Frame": 17, "Slider": 18,
    "Scrollbar": 19, "FormattedText": 20, "FormattedListBox": 21, "CustomListBox": 22,
    "EFListBox": 22, "ListGrid": 23, "StatusBar": 24, "ComboBox": 25, "Font": 26, "PictureBox": 27,
    "PictureFrame": 28, "SlideShow": 29, "Spinner": 30, "ScaledImage": 31, "ImageSelectWnd": 32,
    "Pictograph": 33, "PieBar": 34, "PieGraph": 35, "Dial": 36,
}
# Keywords the game's screens register for their own windows; matched with exact case, and only
# on objects whose table type is below 12, so none may be a table keyword in another case.
CUSTOM_KEYWORDS = (
    "3DWindow", "MiniMap", "PropertyPage", "EdgeScroll", "SceneViewWindow", "ModelViewWindow",
    "ModelViewWind", "MapWindow", "CameraControl", "GraphWnd", "Senate", "ColorPalette",
    "TechTreeViewWindow", "ShipDesignWindow", "BitstripAnimWindow", "Bink",
)
STATES = ("Mouse away", "Default", "Mouse over", "Mouse down", "Hide")
NORMAL_LOOK = "Mouse away"
SIZE_SCRIPT_KEYS = tuple(f"Object.{p}{s}" for p in ("", "Parent.")
                         for s in ("Width", "Height", "Left", "Right", "Top", "Bottom"))
# Names a size script may use (any case; a word picks the first name that begins with it).
SCRIPT_WORDS = ("Object.Parent.Object.Width", "Object.Parent.Object.Height", "Object.Parent.Object.Left",
                "Object.Parent.Object.Right", "Object.Parent.Object.Top", "Object.Parent.Object.Bottom",
                "Object.Width", "Object.Height", "Object.Left", "Object.Right", "Object.Top", "Object.Bottom",
                "System.ScreenWidth", "System.ScreenHeight")
AUTHOR_SIZE = (1024, 768)
NO_IMAGE_ALPHA = 50  # on the normal look: the object has no image at all


class LayoutError(Exception):
    """A table the writer refuses; the message names the package and the object."""


def look(image=None, alpha=None, hueshift=False, tiling=None, font=None, align=None):
    """One visual state: a picture (a pictures.Picture or a file name), its alpha in percent,
    hue shift (normal look only), tiling caps {"TILESTARTX": n, ..., "TILEX": True} and, for Font
    objects, {"size": -11, "bold": False, "italic": False, "color": 0xRRGGBB, "border": None}."""
    return {"image": image, "alpha": alpha, "hueshift": hueshift, "tiling": tiling or {}, "font": font,
            "align": align}


def obj(objid, parent=None, tag=None, x=0, y=0, w=0, h=0, child=True, states=None, scripts=None,
        minimum=None, maximum=None, no_image=False, tooltip=None, extra=None):
    """An object row. states maps a state name ("Mouse away", "Mouse over", "Image01", ...) to
    look(); scripts maps "Object.Width" and the other size-script keys to their text."""
    return {"OBJID": objid, "PARENTID": parent, "TAG": tag, "X": x, "Y": y, "W": w, "H": h, "CHILD": child,
            "states": dict(states or {}), "scripts": dict(scripts or {}), "MinValue": minimum,
            "MaxValue": maximum, "no_image": no_image, "tooltip": tooltip, "extra": list(extra or [])}


def font(objid, parent, face="Arial", size=-11, color=0xE6EDF5, bold=False, italic=False, align=1, x=0, y=0,
         hover=None, border=None):
    """A Font object: face, size and colours of its parent's text; colours are 0xRRGGBB."""
    states = {NORMAL_LOOK: look(font={"size": size, "bold": bold, "italic": italic, "color": color,
                                      "border": border})}
    if hover is not None:
        states["Mouse over"] = look(font={"size": size, "bold": bold, "italic": italic, "color": hover,
                                          "border": border})
    row = obj(objid, parent, "Font", x=x, y=y, states=states)
    row["FONTNAME"] = face
    row["TEXTALIGN"] = align
    return row


def layout_colour(rgb):
    """0xRRGGBB to the layout's colour integer (red in the lowest byte)."""
    r, g, b = (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF
    return r | g << 8 | b << 16


def table_type(tag):
    """The type number the parser gives a TAG: 17 without one, 0 for a word it does not know."""
    if tag is None:
        return 17
    for word, number in TABLE_KEYWORDS.items():
        if word.lower() == tag.lower():
            return number
    return 0


class Package:
    """A checked table, ready to write."""

    def __init__(self, name, objects, required=(), custom=(), screen=""):
        self.name = name
        self.screen = screen
        self.objects = list(objects)
        self.required = list(required)
        self.custom = list(custom)
        self._check()

    def _fail(self, row, text):
        who = f" object {row['OBJID']!r}" if row is not None else ""
        raise LayoutError(f"{self.name}:{who} {text}")

    def _check(self):
        if not re.fullmatch(r"[A-Za-z0-9_]+", self.name):
            raise LayoutError(f"{self.name!r}: a package name is letters, digits and underscores")
        for word in self.custom:
            if word not in CUSTOM_KEYWORDS:
                raise LayoutError(f"{self.name}: {word!r} is not a keyword the screens register")
        if not self.objects:
            raise LayoutError(f"{self.name}: a layout needs at least one object")
        seen = {}
        for index, row in enumerate(self.objects):
            self._check_text(row, row["OBJID"])
            if not row["OBJID"]:
                self._fail(row, "has no OBJID")
            if row["OBJID"].lower() in seen:
                self._fail(row, "repeats an OBJID (the tree matches names without regard to case)")
            parent = row["PARENTID"]
            if index == 0:
                if parent is not None:
                    self._fail(row, "is the root and cannot have a parent")
            else:
                if parent is None:
                    self._fail(row, "has no PARENTID; only the first object is the root")
                if parent not in seen.values():
                    near = [n for n in seen.values() if n.lower() == parent.lower()]
                    if near:
                        self._fail(row, f"names its parent {parent!r}, written {near[0]!r}")
                    self._fail(row, f"comes before its parent {parent!r} (a parent must close first)")
            self._check_tag(row)
            self._check_size(row)
            self._check_states(row)
            self._check_scripts(row)
            seen[row["OBJID"].lower()] = row["OBJID"]
        names = set(seen.values())
        for name in self.required:
            if name not in names:
                near = [n for n in names if n.lower() == name.lower()]
                hint = f" (the table has {near[0]!r})" if near else ""
                raise LayoutError(f"{self.name}: {self.screen or 'the screen'} looks up {name!r}, "
                                  f"which the table lacks{hint}")

    def _check_text(self, row, value):
        if value is None:
            return
        if not isinstance(value, str):
            self._fail(row, f"value {value!r} is not text")
        if any(ord(c) < 32 and c != "\t" for c in value):
            self._fail(row, f"value {value!r} holds a control character")
        try:
            value.encode("cp1252")
        except UnicodeEncodeError:
            self._fail(row, f"value {value!r} is not Windows-1252")

    def _check_tag(self, row):
        tag = row["TAG"]
        if tag is None:
            return
        self._check_text(row, tag)
        if tag in TABLE_KEYWORDS:
            if 2 <= TABLE_KEYWORDS[tag] <= 11:
                self._fail(row, f"uses the binding kind {tag!r}, which makes a plain window and logs an error")
            return
        if tag in self.custom:
            return
        if tag in CUSTOM_KEYWORDS:
            self._fail(row, f"uses the keyword {tag!r}, which the package's screen does not register")
        self._fail(row, f"has the unknown TAG {tag!r}")

    def _check_size(self, row):
        if row["TAG"] == "Font":
            if row["states"].get(NORMAL_LOOK, {}).get("font") is None:
                self._fail(row, "is a Font without a font")
            return
        w, h = row["W"], row["H"]
        if (w <= 0 or h <= 0) and self._normal_image(row) is None:
            self._fail(row, "needs EXPANDEDW and EXPANDEDH (or a picture of the normal look) above 0")
        for key in ("X", "Y", "W", "H"):
            if not isinstance(row[key], int):
                self._fail(row, f"{key} is not an integer")

    def _normal_image(self, row):
        state = row["states"].get(NORMAL_LOOK) or row["states"].get("Default")
        return state["image"] if state else None

    def _check_states(self, row):
        numbered = row["TAG"] == "PictureBox"
        pictures = [s for s in row["states"] if re.fullmatch(r"Image\d\d", s)]
        for n, name in enumerate(sorted(pictures), start=1):
            if name != f"Image{n:02d}":
                self._fail(row, f"numbers its pictures with a gap before {name!r}")
        for name, state in row["states"].items():
            self._check_text(row, name)
            if name.lower() in (s.lower() for s in STATES) and name not in STATES:
                self._fail(row, f"writes the state {name!r} in another case")
            if name != name.strip() or "  " in name:
                self._fail(row, f"state {name!r} has stray blanks")
            alpha = state["alpha"]
            if alpha is not None and not 0 <= alpha <= 100:
                self._fail(row, f"alpha {alpha} of {name!r} is not a percentage")
            if alpha == NO_IMAGE_ALPHA and name in (NORMAL_LOOK, "Default") and not row["no_image"]:
                self._fail(row, "has alpha 50 on the normal look, which means no image; say no_image")
            if state["hueshift"] and name != NORMAL_LOOK:
                self._fail(row, f"sets HUESHIFT in {name!r}; only {NORMAL_LOOK!r} carries it")
            if state["font"] is not None and row["TAG"] != "Font":
                self._fail(row, "has a font but is no Font object")
            if row["no_image"] and name in (NORMAL_LOOK, "Default") and state["image"] is not None:
                self._fail(row, "is marked no_image but names a picture for its normal look")
            for key, value in state["tiling"].items():
                if key not in ("TILESTARTX", "TILEENDX", "TILESTARTY", "TILEENDY", "TILEX", "TILEY"):
                    self._fail(row, f"has the unknown tiling key {key!r}")
                if key in ("TILESTARTX", "TILEENDX") and not 0 <= value < max(row["W"], 1):
                    self._fail(row, f"{key} {value} is not inside the width {row['W']}")
                if key in ("TILESTARTY", "TILEENDY") and not 0 <= value < max(row["H"], 1):
                    self._fail(row, f"{key} {value} is not inside the height {row['H']}")
            if state["tiling"] and name not in (NORMAL_LOOK, "Default"):
                self._fail(row, f"sets tiling in {name!r}; only the normal look is read")
        if row["no_image"] and NORMAL_LOOK not in row["states"] and "Default" not in row["states"]:
            row["states"][NORMAL_LOOK] = look()
        if row["TAG"] in ("PictureFrame", "SlideShow") and any(st["image"] for st in row["states"].values()):
            self._fail(row, f"is a {row['TAG']}, whose pictures the screen sets; a layout picture is never painted")
        if numbered and any(s not in STATES and s not in pictures for s in row["states"]):
            self._fail(row, "is a PictureBox; its own pictures are Image01, Image02, ...")

    def _check_scripts(self, row):
        for key, script in row["scripts"].items():
            if key not in SIZE_SCRIPT_KEYS:
                self._fail(row, f"has the unknown size-script key {key!r}")
            self._check_text(row, script)
            if not script:
                self._fail(row, f"has an empty script for {key}")
            for word in re.findall(r"[A-Za-z][A-Za-z.]*", script):
                if not any(name.lower().startswith(word.lower()) for name in SCRIPT_WORDS):
                    self._fail(row, f"script {script!r} uses the unknown name {word!r}")
            if not re.fullmatch(r"[A-Za-z0-9.+\-*/%() ]+", script):
                self._fail(row, f"script {script!r} has a character the parser does not read")

    # -- writing --------------------------------------------------------------------------

    def pictures(self):
        """The pictures the package holds, each once, in the order the text names them."""
        out = []
        for row in self.objects:
            for state in row["states"].values():
                image = state["image"]
                if image is not None and not isinstance(image, str) and image not in out:
                    out.append(image)
        return out

    def text(self):
        lines = []
        for row in self.objects:
            lines += self._object_lines(row)
        return ("\r\n".join(lines) + "\r\n").encode("cp1252")

    def _object_lines(self, row):
        out = ["OBJECT", f"OBJID {row['OBJID']}"]
        if row["PARENTID"] is not None:
            out.append(f"PARENTID {row['PARENTID']}")
        if row["TAG"] is not None:
            out.append(f"TAG {row['TAG']}")
        if row["CHILD"] and row["PARENTID"] is not None:
            out.append("CHILD")
        out += [f"X {row['X']}", f"Y {row['Y']}"]
        if row["TAG"] != "Font":
            out += [f"EXPANDEDW {row['W']}", f"EXPANDEDH {row['H']}"]
        if row["MinValue"] is not None:
            out.append(f"MinValue {row['MinValue']}")
        if row["MaxValue"] is not None:
            out.append(f"MaxValue {row['MaxValue']}")
        if "FONTNAME" in row:
            out.append(f"FONTNAME {row['FONTNAME']}")
            out.append(f"TEXTALIGN {row['TEXTALIGN']}")
        for key in SIZE_SCRIPT_KEYS:
            if key in row["scripts"]:
                out.append(f"{key} {row['scripts'][key]}")
        out += row["extra"]
        for name, state in row["states"].items():
            out += self._state_lines(row, name, state)
        out.append("!OBJECT")
        return out

    def _state_lines(self, row, name, state):
        out = [f"EVENT {name}"]
        image = state["image"]
        if image is not None:
            out.append(f"IMAGEFILE {image if isinstance(image, str) else image.file_name()}")
        alpha = state["alpha"]
        if row["no_image"] and name in (NORMAL_LOOK, "Default"):
            alpha = NO_IMAGE_ALPHA
        if alpha is not None:
            out.append(f"ALPHAVALUE1 {alpha}")
        if state["hueshift"]:
            out.append("HUESHIFT")
        for key in ("TILESTARTX", "TILEENDX", "TILESTARTY", "TILEENDY"):
            if key in state["tiling"]:
                out.append(f"{key} {state['tiling'][key]}")
        for key in ("TILEX", "TILEY"):
            if state["tiling"].get(key):
                out.append(key)
        f = state["font"]
        if f is not None:
            out.append(f"FONTSIZE {f['size']}")
            if f["bold"]:
                out.append("FONTBOLD")
            if f["italic"]:
                out.append("FONTITALIC")
            out.append(f"FONTCOLOR {layout_colour(f['color'])}")
            if f["border"] is not None:
                out.append("TEXTBORDER")
                out.append(f"TEXTBORDERCOLOR {layout_colour(f['border'])}")
        if state["align"] is not None:
            out.append(f"TEXTALIGN {state['align']}")
        out.append("!EVENT")
        return out

    def tooltips(self):
        """(OBJID, text) pairs for the tooltip file, in table order."""
        out = []
        for row in self.objects:
            if row["tooltip"]:
                self._check_text(row, row["tooltip"])
                out.append((row["OBJID"], row["tooltip"]))
        return out

    def zip_bytes(self, draw):
        """The package as zip bytes; draw(picture) gives a picture's PNG bytes. Entries have a
        fixed date so the same table gives the same bytes."""
        buffer = io.BytesIO()
        with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as archive:
            def add(name, data):
                info = zipfile.ZipInfo(name, date_time=(2020, 1, 1, 0, 0, 0))
                info.compress_type = zipfile.ZIP_DEFLATED
                archive.writestr(info, data)
            add("package.ini", self.text())
            for picture in self.pictures():
                add(picture.file_name(), draw(picture))
        return buffer.getvalue()


def from_module(module):
    return Package(module.PACKAGE, module.OBJECTS, getattr(module, "REQUIRED", ()), getattr(module, "CUSTOM", ()),
                   getattr(module, "SCREEN", ""))


def tooltip_file(packages):
    """The text of ToolTips.tips: one section per package (its name, without folder or
    extension), one key per control."""
    lines = ["// Tooltips of the layout packages: section = package, key = control."]
    for package in packages:
        tips = package.tooltips()
        if not tips:
            continue
        lines.append(f"[TABLEALIAS {package.name}]")
        for objid, text in tips:
            if "[" in objid or "]" in objid:
                raise LayoutError(f"{package.name}: tooltip key {objid!r} cannot hold brackets")
            lines.append(f"[{objid}] {text}")
        lines.append("[TABLEEND]")
    return ("\r\n".join(lines) + "\r\n").encode("cp1252")
