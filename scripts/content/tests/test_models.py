"""The model generator: the same table gives the same bytes, placement follows the ship graphic's
free-hardpoint rules, every design of our data finds a hardpoint for each part on every style, and
the hull rows cover every hull of the rule data."""
import os
import sys
import unittest
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from models import generate, table  # noqa: E402
from models.xwriter import Frame  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
CONTENT = os.environ.get("HALVANE_CONTENT_DIR", os.path.join(ROOT, "Content"))
DATA = os.path.join(CONTENT, "Data", "English")
TEMPLATES = os.path.join(CONTENT, "Data", "ShipTemplates", "DefaultTemplates.xml")


class Placement(unittest.TestCase):
    def hull(self, *names):
        return Frame("Hull", children=[Frame(n) for n in names])

    def test_weapons_take_the_first_free_w_drives_the_p_and_other_parts_the_last_w(self):
        hull = self.hull("W02", "W01", "W03", "P01", "E0", "L0")
        placed = generate.place(hull, [("Gun", 1, "S0_Gun.x"), ("Gun", 1, "S0_Gun.x"), ("Drive", 3, "S0_D.x"),
                                       ("Plate", 2, "S0_P.x")])
        self.assertEqual([p[0] for p in placed], ["W01", "W02", "P01", "W03"])

    def test_a_part_without_a_free_hardpoint_of_its_kind_is_refused(self):
        with self.assertRaises(ValueError):
            generate.place(self.hull("W01", "E0", "L0"), [("Drive", 3, "S0_D.x")])
        with self.assertRaises(ValueError):
            generate.place(self.hull("W01"), [("Gun", 1, "a"), ("Gun", 1, "b")])

    def test_the_hull_sets_the_file_and_designs_inside_a_design_are_skipped(self):
        comps = {"H": (6, "Hull_Tiny"), "Gun": (1, "Gun"), "Ship": (7, "Ship"), "Odd": (0, "NoModel")}
        hull, parts = generate.design_parts(["H", "Ship", "Gun", "Odd"], comps, {"Gun"})
        self.assertEqual(hull, "Hull_Tiny")
        self.assertEqual(parts, [("Gun", 1, "S0_Gun.x")])


class Table(unittest.TestCase):
    def test_every_hull_of_the_rule_data_has_a_row(self):
        root = ElementTree.parse(os.path.join(DATA, "XR2Ships.xml")).getroot()
        hulls = {(e.findtext("Model") or "").strip() for e in root.iter("Hull")}
        self.assertEqual(hulls, set(table.hull_table()))

    def test_every_style_prefix_has_a_look_and_there_are_fourteen(self):
        prefixes = table.style_prefixes(DATA)
        self.assertEqual(len(prefixes), 14)
        self.assertEqual(set(prefixes), set(table.STYLE_LOOKS))

    def test_every_part_of_every_design_has_a_model_and_a_hardpoint_on_every_style(self):
        comps = table.components(DATA)
        models = {row[0] for row in table.component_models(DATA)}
        for tag, name, model, names in table.designs(DATA, TEMPLATES):
            hull, parts = generate.design_parts(names, comps, models)
            wanted = [n for n in names if comps[n][0] not in (6, 7, 8)]
            self.assertEqual(len(parts), len(wanted), f"{name}: a part has no model")
            for prefix in table.style_prefixes(DATA):
                placed = generate.place(generate.hull_model(hull, prefix), parts)
                self.assertEqual(len(placed), len(parts), f"{prefix} {name}")

    def test_hull_frames_follow_the_naming_rules_and_the_budget(self):
        for prefix in table.STYLE_LOOKS:
            for model, row in table.hull_table().items():
                hull = generate.hull_model(model, prefix)
                leaves = hull.leaves_without_mesh()
                self.assertEqual(sum(n.startswith("W") for n in leaves), row["W"])
                self.assertEqual(sum(n.startswith("P") for n in leaves), row["P"])
                engines = [n for n in leaves if n.startswith("E")]
                self.assertEqual(len(engines), row["E"])
                self.assertTrue(all("E0" in n for n in engines), engines)
                self.assertEqual(leaves.count("L0"), 1)
                self.assertLessEqual(hull.triangles(), 2000, f"{prefix}_{model}")
                self.assertNotIn("W", hull.name)

    def test_a_frame_name_with_a_bar_is_refused(self):
        with self.assertRaises(ValueError):
            Frame("W01|G0")


class Output(unittest.TestCase):
    def test_two_runs_give_the_same_bytes_and_every_file_once(self):
        first = generate.all_files(CONTENT)
        second = generate.all_files(CONTENT)
        self.assertEqual(first, second)
        names = [n.lower() for n, _ in first]
        self.assertEqual(len(names), len(set(names)))

    def test_configurations_are_written_as_the_writer_formats_them(self):
        configs = dict(generate.ship_configs(CONTENT))
        # 14 prefixes, the map editor's 13 numbered styles and the 3 mining base stations.
        self.assertEqual(len(configs), 820)
        self.assertEqual(configs["Data/ShipCfg/S0_AsteroidFieldMiningBase1.shipcfg"].decode("cp1252").split("\r\n"),
                         ["[HULL]", "Version=26", "BASE_HULL=S0_AsteroidFieldMiningBase1.x", ""])
        self.assertEqual(configs["Data/ShipCfg/S1_ColonyShip.shipcfg"],
                         configs[f"Data/ShipCfg/{table.style_prefixes(os.path.join(CONTENT, 'Data', 'English'))[0]}_ColonyShip.shipcfg"])
        text = configs["Data/ShipCfg/DE_ColonyShip.shipcfg"].decode("cp1252").split("\r\n")
        self.assertEqual(text[:3], ["[HULL]", "Version=26", "BASE_HULL=DE_Hull_Cargo.x"])
        first = text[3].split("=")[0]
        self.assertEqual([line.split("=")[0] for line in text[3:11]],
                         [first] + [first + s for s in ("_Scale", "_Yaw", "_Pitch", "_Roll", "_AnimationType",
                                                        "_AnimationSpeed", "_Component")])
        self.assertEqual(text[9], f"{first}_AnimationSpeed=0.000000")

    def test_the_writer_refuses_nothing_it_makes_and_animations_name_real_frames(self):
        for name, data in generate.fixed_models():
            body = data.decode("ascii")
            self.assertTrue(body.startswith("xof 0303txt 0032"), name)
            for line in body.splitlines():
                if line.strip().startswith("{ ") and line.strip().endswith(" }"):
                    frame = line.strip()[2:-2]
                    self.assertIn(f"Frame {frame} {{", body, name)

    def test_components_keep_their_budget_and_weapons_their_gun_origin(self):
        for model, cls, tag, weapon_class in generate.component_rows(DATA):
            frame = generate.component_model(model, cls, tag, weapon_class)
            self.assertLessEqual(frame.triangles(), 300, model)
            self.assertEqual("G0" in frame.leaves_without_mesh(), cls == 1, model)
        self.assertEqual(len(generate.component_rows(DATA)), 52)


if __name__ == "__main__":
    unittest.main()
