"""The ranked games' rule set: the rule files, technology trees, ship styles, star names, fleet
formations and tournament files of Data/ are copied below LarkmoorData/; texts and other files stay
behind, and a copy whose rule file is gone is found stale."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import rankedrules  # noqa: E402


class RankedRules(unittest.TestCase):
    def test_the_rule_files_are_copied_and_a_removed_ones_copy_is_stale(self):
        with tempfile.TemporaryDirectory() as content:
            files = {"Data/English/RaceConfig.xml": b"<Races/>", "Data/English/Anomalies.xml": b"<A/>",
                     "Data/English/stars.txt": b"Vey", "Data/English/Shell.str": b"[A] B",
                     "Data/English/TechTrees/Vorev_TechTree.xml": b"<T/>",
                     "Data/English/ShipStyles/VorevLegion.xml": b"<S/>",
                     "Data/English/Tournaments/Cup.xr2campaign": b"[INFO]",
                     "Data/FleetFormations/std_vee_3.fleet": b"3", "Data/ShipCfg/a.shipcfg": b"x"}
            for name, data in files.items():
                os.makedirs(os.path.dirname(os.path.join(content, name)), exist_ok=True)
                with open(os.path.join(content, name), "wb") as out:
                    out.write(data)
            made = dict(rankedrules.ranked_files(content))
            self.assertEqual(sorted(made), sorted([
                "LarkmoorData/English/Anomalies.xml", "LarkmoorData/English/RaceConfig.xml",
                "LarkmoorData/English/stars.txt", "LarkmoorData/English/TechTrees/Vorev_TechTree.xml",
                "LarkmoorData/English/ShipStyles/VorevLegion.xml", "LarkmoorData/English/Tournaments/Cup.xr2campaign",
                "LarkmoorData/FleetFormations/std_vee_3.fleet"]))
            self.assertEqual(made["LarkmoorData/English/RaceConfig.xml"], b"<Races/>")
            for name, data in made.items():
                os.makedirs(os.path.dirname(os.path.join(content, name)), exist_ok=True)
                with open(os.path.join(content, name), "wb") as out:
                    out.write(data)
            self.assertEqual(rankedrules.stale_files(content, list(made.items())), [])
            os.remove(os.path.join(content, "Data/English/Anomalies.xml"))
            self.assertEqual(rankedrules.stale_files(content, rankedrules.ranked_files(content)),
                             [os.path.normpath(os.path.join(content, "LarkmoorData/English/Anomalies.xml"))])


if __name__ == "__main__":
    unittest.main()
