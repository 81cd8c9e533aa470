"""The media generators: the names the game's code plays are in the tables, a second run makes the
same bytes, effects peak below full scale, and the movie groups cut every movie out whole."""
import hashlib
import os
import re
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from media import generate, movies, sounds  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
CONTENT = os.environ.get("HALVANE_CONTENT_DIR", os.path.join(ROOT, "Content"))
DATA = os.path.join(CONTENT, "Data", "English")


def quoted(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        return set(re.findall(r'"([A-Za-z_0-9]+)"', f.read()))


class Names(unittest.TestCase):
    def test_every_track_the_music_selection_chooses_is_made(self):
        made = {n.lower() for n in sounds.MUSIC_NAMES}
        chosen = quoted("Source/Civs/GalaxyMusic.cpp")
        self.assertGreater(len(chosen), 40)
        self.assertEqual(sorted(n for n in chosen if n.lower() not in made), [])
        # The race voice falls back to "Race%lu" with the race slot.
        for slot in range(21):
            self.assertIn(f"race{slot}", made)
        self.assertEqual(sounds.EVENT_MUSIC_NAMES, ["battle00", "battle01", "battle02"])

    def test_the_category_movies_of_the_technologies_are_made(self):
        with open(os.path.join(ROOT, "Source/Rules/Tech.cpp"), encoding="utf-8") as f:
            text = f.read()
        models = set(re.findall(r'\{"[A-Za-z ]+", "([a-z0-9]+)(?:\.bik)?"\}', text)) | {"event10"}
        self.assertGreaterEqual(len(models), 22)
        made = {m.path.lower() for m in movies.movie_table(DATA)}
        self.assertEqual(sorted(m for m in models if f"movies/techs/{m}" not in made), [])

    def test_the_mini_event_movies_the_code_announces_are_made(self):
        made = {os.path.basename(m.path).lower() for m in movies.movie_table(DATA)}
        asked = set()
        for folder in ("Source/Turn", "Source/Civs", "Source/Planets", "Source/Ships", "Source/Battles"):
            for name in os.listdir(os.path.join(ROOT, folder)):
                if name.endswith(".cpp"):
                    asked |= {n for n in quoted(os.path.join(folder, name)) if n.startswith(("mini_", "FirstTime_"))}
        self.assertGreater(len(asked), 5)
        self.assertEqual(sorted(n for n in asked if n.lower() not in made), [])

    def test_every_movie_the_race_configurations_name_is_made(self):
        with open(os.path.join(DATA, "RaceConfig.xml"), encoding="latin-1") as f:
            named = re.findall(r"<(?:DefaultTradeMovie|FriendlyTradeMovie|UnfriendlyTradeMovie|DavudiVizuzidMovie)>"
                               r"([^<]+)<", f.read())
        self.assertEqual(len(named), 4 * 21)
        made = {os.path.basename(m.path).lower() for m in movies.movie_table(DATA)}
        self.assertEqual(sorted(n for n in named if n.lower().removesuffix(".bik") not in made), [])

    def test_every_name_is_made_once_in_any_case(self):
        names = [n.lower() for n in generate.names(CONTENT)]
        self.assertEqual(len(names), len(set(names)))


class Bytes(unittest.TestCase):
    def test_a_second_run_makes_the_same_bytes(self):
        picked = [m for m in movies.movie_table(DATA) if m.path.endswith(("TitleAnim", "RaceImage04_angry",
                                                                           "RaceImage05_angry"))]
        digests = []
        for _ in range(2):
            with tempfile.TemporaryDirectory() as folder:
                made = [sounds.make_one(folder, "Sfx", "battle_elec_damage_4", ".wav"),
                        sounds.make_one(folder, "Music", "War03", ".mp3")]
                made += movies.make_group(folder, picked[:1]) + movies.make_group(folder, picked[1:])
                digests.append({n: hashlib.sha256(open(os.path.join(folder, n), "rb").read()).hexdigest()
                                for n in made})
        self.assertEqual(len(digests[0]), 5)
        self.assertEqual(digests[0], digests[1])

    def test_effects_are_short_and_peak_below_full_scale(self):
        for name, row in sounds.EFFECTS.items():
            samples = sounds.effect(name, row)
            self.assertLess(len(samples) / sounds.EFFECT_RATE, 2.0, name)
            self.assertLess(float(abs(samples).max()), 0.99, name)
            self.assertGreater(float(abs(samples).max()), 0.05, name)

    def test_groups_hold_every_movie_once_and_one_size_each(self):
        table = movies.movie_table(DATA)
        for jobs in (1, 2, 4):
            groups = movies.groups(table, jobs)
            self.assertEqual(sorted(m.path for g in groups for m in g), sorted(m.path for m in table))
            for g in groups:
                self.assertEqual(len({(m.width, m.height, m.fps, movies._frames(m)) for m in g}), 1)
                self.assertTrue(len(g) == 1 or not any(m.sound for m in g))
