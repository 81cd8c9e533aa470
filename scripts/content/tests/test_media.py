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


BITRATES = {1: [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320],
            2: [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160]}
SAMPLE_RATES = {3: [44100, 48000, 32000], 2: [22050, 24000, 16000], 0: [11025, 12000, 8000]}


def layer3_frames(data):
    """(offset, main_data_begin) of every MPEG layer III frame of a stream, in order."""
    at = 0
    while at + 4 <= len(data):
        head = int.from_bytes(data[at:at + 4], "big")
        if head >> 21 != 0x7FF or (head >> 17) & 3 != 1:
            raise ValueError(f"no layer III frame at byte {at}")
        version = (head >> 19) & 3
        kbps = BITRATES[1 if version == 3 else 2][(head >> 12) & 15]
        rate = SAMPLE_RATES[version][(head >> 10) & 3]
        padding = (head >> 9) & 1
        side = at + 4 + (0 if (head >> 16) & 1 else 2)
        if version == 3:
            begin = int.from_bytes(data[side:side + 2], "big") >> 7
            length = 144000 * kbps // rate + padding
        else:
            begin = data[side]
            length = 72000 * kbps // rate + padding
        yield at, begin
        at += length


class Mp3Frames(unittest.TestCase):
    def test_every_frame_of_the_music_decodes_without_the_frames_before_it(self):
        # The mixer seeks into a track to resume it where it stood; a frame that borrowed bytes from
        # earlier frames (the bit reservoir) cannot be decoded there, and the decoder reports it damaged.
        for folder, name, ext in sounds.sound_files():
            if ext != ".mp3":
                continue
            with open(os.path.join(CONTENT, folder, name + ext), "rb") as f:
                frames = list(layer3_frames(f.read()))
            self.assertGreater(len(frames), 100, name)
            self.assertEqual([at for at, begin in frames if begin != 0], [], f"{folder}/{name}{ext}")

    def test_a_track_is_made_at_its_rate_and_bit_rate(self):
        with tempfile.TemporaryDirectory() as folder:
            for name in ("War03", sounds.THEMES[0]):
                made = sounds.make_one(folder, "Music", name, ".mp3")
                with open(os.path.join(folder, made), "rb") as f:
                    data = f.read()
                head = int.from_bytes(data[:4], "big")
                version = (head >> 19) & 3
                self.assertEqual(SAMPLE_RATES[version][(head >> 10) & 3], sounds.music_rate(name))
                self.assertEqual(BITRATES[1 if version == 3 else 2][(head >> 12) & 15],
                                 sounds.MP3_KBPS[sounds.music_rate(name)])
