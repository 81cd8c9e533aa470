"""The layout writer: what it writes for each kind of row, and the tables it refuses."""
import io
import os
import sys
import unittest
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import layouts  # noqa: E402
import pictures  # noqa: E402
from layoutwriter import LayoutError, Package, font, from_module, look, obj, tooltip_file  # noqa: E402
from pictures import Picture  # noqa: E402

ROOT = obj("Back", tag="Frame", w=200, h=100)


def blocks(package):
    """The text split into objects, each a list of lines."""
    text = package.text().decode("cp1252")
    assert text.endswith("\r\n")
    out, current = [], None
    for line in text.split("\r\n"):
        if line == "OBJECT":
            current = []
        elif line == "!OBJECT":
            out.append(current)
            current = None
        elif current is not None:
            current.append(line)
    return out


class WriterCases(unittest.TestCase):
    # (case, object row under ROOT, lines its block holds in this order, lines it must not hold)
    CASES = [
        ("parent and child flag", obj("Label", "Back", "StaticString", x=5, y=6, w=50, h=20),
         ["OBJID Label", "PARENTID Back", "TAG StaticString", "CHILD", "X 5", "Y 6", "EXPANDEDW 50", "EXPANDEDH 20"],
         []),
        ("screen coordinates", obj("Loose", "Back", "Frame", x=5, y=6, w=50, h=20, child=False),
         ["PARENTID Back", "TAG Frame", "X 5"], ["CHILD"]),
        ("alpha 51 keeps its picture", obj("Glass", "Back", "Frame", w=10, h=10,
                                           states={"Mouse away": look("Glass.png", alpha=51)}),
         ["EVENT Mouse away", "IMAGEFILE Glass.png", "ALPHAVALUE1 51", "!EVENT"], []),
        ("no image is alpha 50 and no picture", obj("Empty", "Back", "Frame", w=10, h=10, no_image=True),
         ["EVENT Mouse away", "ALPHAVALUE1 50", "!EVENT"], ["IMAGEFILE"]),
        ("check box", obj("Sound", "Back", "Checkbox", w=16, h=16, minimum=4),
         ["TAG Checkbox", "MinValue 4"], ["MaxValue"]),
        ("picture box numbers its pictures", obj("Face", "Back", "PictureBox", w=32, h=32,
                                                 states={"Image01": look("A.png"), "Image02": look("B.png")}),
         ["TAG PictureBox", "EVENT Image01", "IMAGEFILE A.png", "!EVENT", "EVENT Image02", "IMAGEFILE B.png"], []),
        ("custom keyword as written", obj("Movie", "Back", "Bink", w=64, h=48), ["TAG Bink"], []),
        ("hue shift and tiling on the normal look",
         obj("Ok", "Back", "Button", w=100, h=28,
             states={"Mouse away": look("B.png", hueshift=True, tiling={"TILESTARTX": 8, "TILEENDX": 8, "TILEY": True}),
                     "Mouse over": look("C.png")}),
         ["EVENT Mouse away", "IMAGEFILE B.png", "HUESHIFT", "TILESTARTX 8", "TILEENDX 8", "TILEY", "!EVENT",
          "EVENT Mouse over", "IMAGEFILE C.png", "!EVENT"], []),
        ("size scripts in their order", obj("Wide", "Back", "Frame", w=10, h=10,
                                            scripts={"Object.Top": "System.ScreenHeight-20",
                                                     "Object.Width": "System.ScreenWidth"}),
         ["Object.Width System.ScreenWidth", "Object.Top System.ScreenHeight-20"], []),
        ("entry length", obj("Name", "Back", "String", w=100, h=20, maximum=12), ["TAG String", "MaxValue 12"], []),
    ]

    def test_each_row_writes_its_lines_in_order(self):
        for name, row, present, absent in self.CASES:
            with self.subTest(name):
                package = Package("Case", [dict(ROOT), row], custom=["Bink"])
                block = blocks(package)[1]
                at = 0
                for line in present:
                    self.assertIn(line, block[at:], f"{line!r} missing or out of order in {block}")
                    at = block.index(line, at) + 1
                for fragment in absent:
                    self.assertFalse([l for l in block if l.startswith(fragment)], f"{fragment!r} in {block}")

    def test_a_font_under_a_list_entry_carries_face_size_colour_and_hover(self):
        rows = [dict(ROOT), obj("Items", "Back", "ListBox", w=100, h=60),
                obj("ItemsRow", "Items", "ListBoxEntry", w=100, h=14),
                font("ItemsFont", "ItemsRow", face="Arial", size=-12, color=0xFF0000, bold=True, hover=0x0000FF,
                     align=2, x=3, y=1)]
        block = blocks(Package("Fonts", rows))[3]
        self.assertEqual(block[:2], ["OBJID ItemsFont", "PARENTID ItemsRow"])
        for line in ("TAG Font", "X 3", "Y 1", "FONTNAME Arial", "TEXTALIGN 2", "FONTSIZE -12", "FONTBOLD",
                     "FONTCOLOR 255", "EVENT Mouse over", "FONTCOLOR 16711680"):
            self.assertIn(line, block)
        self.assertNotIn("EXPANDEDW 0", block)

    def test_the_root_comes_first_and_parents_close_before_children(self):
        rows = [dict(ROOT), obj("A", "Back", w=5, h=5), obj("B", "A", w=5, h=5), obj("C", "Back", w=5, h=5)]
        ids = [b[0] for b in blocks(Package("Tree", rows))]
        self.assertEqual(ids, ["OBJID Back", "OBJID A", "OBJID B", "OBJID C"])
        self.assertNotIn("PARENTID", " ".join(blocks(Package("Tree", rows))[0]))

    def test_texts_are_windows_1252(self):
        rows = [dict(ROOT), obj("Caf\u00e9", "Back", w=5, h=5, tooltip="Caf\u00e9 \u2013 open")]
        package = Package("Text", rows)
        self.assertIn(b"OBJID Caf\xe9\r\n", package.text())
        self.assertIn(b"[Caf\xe9] Caf\xe9 \x96 open", tooltip_file([package]))


class RefusedTables(unittest.TestCase):
    CASES = [
        ("a child before its parent", [dict(ROOT), obj("B", "A", w=5, h=5), obj("A", "Back", w=5, h=5)],
         "comes before its parent 'A'"),
        ("a parent written in another case", [dict(ROOT), obj("A", "back", w=5, h=5)], "written 'Back'"),
        ("an unknown TAG", [dict(ROOT), obj("A", "Back", "Buton", w=5, h=5)], "unknown TAG 'Buton'"),
        ("a custom keyword the screen does not register", [dict(ROOT), obj("A", "Back", "MapWindow", w=5, h=5)],
         "does not register"),
        ("a custom keyword in another case", [dict(ROOT), obj("A", "Back", "bink", w=5, h=5)], "unknown TAG"),
        ("a binding kind without a window", [dict(ROOT), obj("A", "Back", "Long", w=5, h=5)], "binding kind"),
        ("a second root", [dict(ROOT), obj("A", w=5, h=5)], "has no PARENTID"),
        ("a repeated name", [dict(ROOT), obj("A", "Back", w=5, h=5), obj("a", "Back", w=5, h=5)], "repeats"),
        ("alpha 50 by accident", [dict(ROOT), obj("A", "Back", w=5, h=5,
                                                  states={"Mouse away": look("A.png", alpha=50)})], "alpha 50"),
        ("a state in another case", [dict(ROOT), obj("A", "Back", w=5, h=5, states={"mouse over": look("A.png")})],
         "another case"),
        ("hue shift outside the normal look", [dict(ROOT), obj("A", "Back", w=5, h=5,
                                                               states={"Mouse over": look("A.png", hueshift=True)})],
         "HUESHIFT"),
        ("a cap as wide as the object", [dict(ROOT), obj("A", "Back", w=8, h=5, states={
            "Mouse away": look("A.png", tiling={"TILESTARTX": 8})})], "TILESTARTX"),
        ("no size and no picture", [dict(ROOT), obj("A", "Back", "Frame")], "EXPANDEDW"),
        ("a script with an unknown name", [dict(ROOT), obj("A", "Back", w=5, h=5,
                                                           scripts={"Object.Width": "Screen.Width"})], "unknown name"),
        ("a line break in a value", [dict(ROOT), obj("A\nB", "Back", w=5, h=5)], "control character"),
        ("a picture on a picture frame", [dict(ROOT), obj("A", "Back", "PictureFrame", w=5, h=5,
                                                           states={"Mouse away": look("A.png")})], "never painted"),
        ("a gap in picture numbers", [dict(ROOT), obj("A", "Back", "PictureBox", w=5, h=5,
                                                      states={"Image02": look("A.png")})], "gap"),
    ]

    def test_each_is_refused_with_its_reason(self):
        for name, rows, reason in self.CASES:
            with self.subTest(name):
                with self.assertRaises(LayoutError) as caught:
                    Package("Bad", rows, custom=["Bink"])
                self.assertIn(reason, str(caught.exception))

    def test_a_misspelt_required_name_is_refused_letter_for_letter(self):
        rows = [dict(ROOT), obj("Tutorial_Btn", "Back", "Button", w=5, h=5)]
        with self.assertRaises(LayoutError) as caught:
            Package("Title", rows, required=["Totorial_Btn"], screen="CTitleWnd")
        self.assertIn("'Totorial_Btn'", str(caught.exception))
        rows = [dict(ROOT), obj("PlaceAgent_Map_Window", "Back", w=5, h=5)]
        with self.assertRaises(LayoutError):
            Package("Agents", rows, required=["PlaceAgnet_Map_Window"])
        rows = [dict(ROOT), obj("Totorial_btn", "Back", w=5, h=5)]
        with self.assertRaises(LayoutError) as caught:
            Package("Title", rows, required=["Totorial_Btn"])
        self.assertIn("the table has 'Totorial_btn'", str(caught.exception))


class Packages(unittest.TestCase):
    def test_every_table_makes_a_zip_with_its_text_at_the_root_and_every_picture_it_names(self):
        for module in layouts.ALL:
            with self.subTest(module.PACKAGE):
                package = from_module(module)
                data = package.zip_bytes(pictures.png_bytes)
                with zipfile.ZipFile(io.BytesIO(data)) as archive:
                    names = archive.namelist()
                    self.assertEqual(names[0], "package.ini")
                    text = archive.read("package.ini").decode("cp1252")
                    for line in text.split("\r\n"):
                        if line.startswith("IMAGEFILE "):
                            self.assertIn(line[len("IMAGEFILE "):], names)
                self.assertEqual(data, package.zip_bytes(pictures.png_bytes), "same table, same bytes")

    def test_tooltip_sections_are_package_names(self):
        text = tooltip_file([from_module(m) for m in layouts.ALL]).decode("cp1252")
        self.assertIn("[TABLEALIAS TitleWnd]\r\n[NewGame_Btn] ", text)
        self.assertNotIn(".dxpack", text)

    def test_a_picture_of_a_package_is_drawn_at_its_size(self):
        picture = Picture("Button_over.png", (64, 28), "button", state="over")
        self.assertEqual(pictures.draw(picture).size, (64, 28))


if __name__ == "__main__":
    unittest.main()
