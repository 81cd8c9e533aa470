"""The picture generator and the manifest: pictures are drawn at their listed size and the same
row gives the same bytes; the content folder holds every name the game looks up."""
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import manifest  # noqa: E402
import picturetable  # noqa: E402
import pictures  # noqa: E402
from pictures import Picture  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
CONTENT = os.environ.get("HALVANE_CONTENT_DIR", os.path.join(ROOT, "Content"))
DATA = os.path.join(CONTENT, "Data", "English")


class PictureGenerator(unittest.TestCase):
    def test_one_row_of_each_family_is_drawn_at_its_size_and_twice_the_same(self):
        rows = {}
        for _, p in picturetable.all_pictures(DATA):
            rows.setdefault(p.family, p)
        self.assertGreaterEqual(len(rows), 15)
        for family, p in rows.items():
            with self.subTest(family):
                image = pictures.draw(p)
                self.assertEqual(image.size, p.size)
                self.assertEqual(pictures.png_bytes(p), pictures.png_bytes(p))

    def test_every_picture_of_the_content_folder_has_its_listed_size(self):
        from PIL import Image
        for _, p in picturetable.all_pictures(DATA):
            path = manifest.resolve(CONTENT, p.name)
            self.assertIsNotNone(path, p.name)
            with Image.open(path) as image:
                self.assertEqual(image.size, p.size, p.name)

    def test_no_two_folders_differ_only_in_case(self):
        # The game looks names up ignoring case: two spellings of one folder would hide one of them.
        spellings = {}
        for _, p in picturetable.all_pictures(DATA):
            folder = os.path.dirname(p.name.replace('\\', '/'))
            spellings.setdefault(folder.lower(), set()).add(folder)
        clashes = {k: v for k, v in spellings.items() if len(v) > 1}
        self.assertEqual(clashes, {})

    def test_the_seed_comes_from_the_name(self):
        a = Picture("Gfx/A.png", (32, 32), "icon")
        b = Picture("Gfx/B.png", (32, 32), "icon")
        self.assertNotEqual(a.seed, b.seed)
        self.assertEqual(a.seed, Picture("Gfx/A.png", (32, 32), "icon").seed)
        noisy = Picture("Gfx/A.png", (64, 64), "texture")
        self.assertNotEqual(pictures.png_bytes(noisy), pictures.png_bytes(Picture("Gfx/B.png", (64, 64), "texture")))

    def test_strips_are_frames_side_by_side(self):
        for name, shape, frames, hx, hy in picturetable.CURSORS:
            with self.subTest(name):
                p = next(p for _, p in picturetable.all_pictures(DATA) if p.name.endswith("/" + name))
                self.assertEqual(p.size, (32 * frames, 32))
                self.assertIn(f"[{name}]\r\nFrames={frames}\r\nHot spot x={hx}\r\nHot spot y={hy}",
                              picturetable.cursor_ini().decode("cp1252"))

    def test_the_map_icons_read_on_the_map_and_a_crystal_is_no_ring(self):
        # A 16-pixel map icon shows a symbol of some body: a dim spark of a few pixels (the asteroid
        # field's once) cannot be made out on the map. A crystal is a solid gem, not a hollow ring.
        from PIL import Image
        icons = ["AsteroidField_16", "Ascention_Base_16", "Ascention_Overlay_16", "Resource_16", "Scout_16"]
        icons += [f"Planet_L{level}_16" for level in range(1, 6)]
        for name in icons:
            with self.subTest(name):
                path = manifest.resolve(CONTENT, f"Gfx/Overlays/{name}.png")
                self.assertIsNotNone(path, name)
                with Image.open(path) as image:
                    pixels = image.convert("RGBA").load()
                    lit = [(x, y) for x in range(16) for y in range(16)
                           if pixels[x, y][3] > 128 and max(pixels[x, y][:3]) > 100]
                    self.assertGreaterEqual(len(lit), 24)
                    if name.startswith("Ascention"):
                        self.assertGreater(pixels[8, 8][3], 128)

    def test_rule_data_names_get_pictures(self):
        names = {}
        for owner, p in picturetable.rule_data_pictures(DATA):
            names.setdefault(owner, set()).add(p.name)
        owners = {owner: len(n) for owner, n in names.items()}
        self.assertEqual(owners.get("PlanetImprovements.xml"), 126)
        self.assertEqual(owners.get("TerrainColorSchemes.xml"), 44)
        self.assertEqual(owners.get("RaceConfig.xml"), 42)
        self.assertEqual(owners.get("StarTypes.xml"), 14)
        self.assertEqual(owners.get("PoliticalParties.xml"), 8)
        self.assertEqual(owners.get("Tutorials/Tutorials.xml"), 6)
        self.assertEqual(owners.get("Anomalies.xml", 0) + owners.get("ResourceTypes.xml", 0), 30)


    def test_every_quality_has_its_planet_picture_in_the_manifest(self):
        # PlanetSceneTextureName draws a planet without a surface of its own with "Class_<quality>.png",
        # for the qualities 0 to 36.
        listed = {e.name for e in manifest.entries(CONTENT)}
        for quality in range(37):
            with self.subTest(quality):
                self.assertIn(f"Gfx/Planets/Class_{quality}.png", listed)
        made = {p.name.lower() for _, p in picturetable.all_pictures(DATA)}
        self.assertEqual(len([n for n in made if n.startswith("gfx/planets/class_")]), 37)
        # Low qualities are banded rock, high ones seas and land: the pictures differ.
        rows = picturetable.planet_class_pictures()
        self.assertIn("bands", rows[3].options)
        self.assertIn("sea", rows[30].options)
        self.assertNotEqual(rows[3].colours, rows[30].colours)

    def test_a_picture_left_in_another_letter_case_is_found_stale(self):
        folder = tempfile.mkdtemp()
        try:
            os.makedirs(os.path.join(folder, "Gfx", "Planets"))
            for name in ("class_14.png", "Class_14.png", "Other.png", "exp_01.png", "Exp_01.png"):
                open(os.path.join(folder, "Gfx", "Planets", name), "wb").close()
            stale = picturetable.stale_case_twins(folder, ["Gfx/Planets/Class_14.png", "Gfx/Planets/exp_01.png",
                                                           "Gfx/Planets/Exp_01.png", "Gfx/Missing/A.png"])
            self.assertEqual(stale, [os.path.join(folder, "Gfx", "Planets", "class_14.png")])
        finally:
            shutil.rmtree(folder)


class Fonts(unittest.TestCase):
    def test_the_shipped_fonts_are_byte_copies_with_their_licences(self):
        import fonts
        for ours, source, licence in fonts.FONTS:
            with self.subTest(ours):
                with open(os.path.join(CONTENT, ours), "rb") as shipped, open(source, "rb") as original:
                    self.assertEqual(shipped.read(), original.read())
                with open(os.path.join(CONTENT, fonts.licence_name(ours)), "rb") as copied, \
                        open(licence, "rb") as original:
                    self.assertEqual(copied.read(), original.read())


class Manifest(unittest.TestCase):
    def test_the_content_folder_holds_every_name_the_game_looks_up(self):
        problems = manifest.missing(CONTENT)
        self.assertEqual(problems, [], "missing content names:\n" + manifest.report(problems))

    def test_rule_data_names_are_never_skipped(self):
        for e in manifest.entries(CONTENT):
            if e.maker == "picturetable.rule_data_pictures":
                self.assertIsNone(e.later, e.name)

    def test_a_missing_name_is_listed_with_who_looks_it_up(self):
        with tempfile.TemporaryDirectory() as folder:
            os.makedirs(os.path.join(folder, "gfx", "cursors", "default"))
            open(os.path.join(folder, "gfx", "cursors", "default", "arrow.png"), "wb").close()
            listed = [manifest.Entry("Gfx/Cursors/Default/Arrow.png", "file", "AnimatedCursor", "t", None),
                      manifest.Entry("Gfx/Cursors/Default/Cross.png", "file", "the map's modes", "t", None),
                      manifest.Entry("Gfx/Later.png", "file", "someone", "", "A later issue"),
                      manifest.Entry("TitleWnd:Totorial_Btn", "control", "CTitleWnd", "t", None)]
            problems = manifest.missing(folder, listed)
            self.assertEqual([e.name for e, _ in problems], ["Gfx/Cursors/Default/Cross.png", "TitleWnd:Totorial_Btn"])
            text = manifest.report(problems)
            self.assertIn("Cross.png (file): no such file; looked up by the map's modes", text)
            self.assertIn("Totorial_Btn (control): Screens/TitleWnd.dxpack is missing", text)

    def test_a_control_the_package_lacks_is_listed(self):
        with tempfile.TemporaryDirectory() as folder:
            os.makedirs(os.path.join(folder, "Screens"))
            shutil.copy(os.path.join(CONTENT, "Screens", "TitleWnd.dxpack"), os.path.join(folder, "Screens"))
            listed = [manifest.Entry("TitleWnd:Totorial_Btn", "control", "CTitleWnd", "t", None),
                      manifest.Entry("TitleWnd:Tutorial_Btn", "control", "CTitleWnd", "t", None),
                      manifest.Entry("TitleWnd:Button_over.png", "package picture", "CTitleWnd", "t", None)]
            self.assertEqual([e.name for e, _ in manifest.missing(folder, listed)], ["TitleWnd:Tutorial_Btn"])


if __name__ == "__main__":
    unittest.main()
