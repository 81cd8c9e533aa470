"""The game's movies: frames drawn with numpy (starfields, a spinning galaxy, planets, portraits
whose eyes and mouth move, skylines, titles) and encoded by Debian's ffmpeg as VP8 in WebM, with a
Vorbis sound track on the intro, title and end movies. The files keep the ".bik" names the game
asks for; the movie layer recognises the codec by content. Each movie is seeded by its name."""
import os
import subprocess
import tempfile
import wave
import zlib
from collections import namedtuple

import numpy as np

from . import sounds

# path: below the content folder, without ".bik"; kind: what the frames show; sound: a track.
Movie = namedtuple("Movie", "path kind width height fps seconds sound arg")

SMALL = (160, 120)
TECH_MODELS = ["stardemoc0", "impulse0", "instantcom0", "phase10", "antimatdrive0", "photons0", "controlgrav0",
               "deflector0", "shields0", "coldfusion0", "phase40", "event50", "event30", "event80", "terraform0",
               "nanometal0", "hypercom0", "sensors0", "lrgbuilding0", "artifsatellite0", "turbophaser0", "event10"]
MINI_EVENTS = ["mini_Anomaly", "mini_BattleshipBuilt", "mini_Fleet", "mini_Invasion", "mini_Meanwhile_desert",
               "mini_Meanwhile_dogfight", "mini_Meanwhile_water", "mini_TradeRoute", "mini_attack", "mini_colony",
               "mini_freighterblown", "mini_meanwhile", "mini_starbase", "FirstTime_TerrorStarBuilt"]
ENDINGS = ["Victory_Military", "Victory_Alliance", "Victory_Research", "Victory_Culture", "Victory_Ascension",
           "You_Lose"]
TUTORIALS = ["Tutorial_FirstTurns", "Tutorial_Colonies", "Tutorial_Research", "Tutorial_Ships", "Tutorial_Diplomacy",
             "Tutorial_Starbases"]
CAPITOL_STATES = ["Normal", "Smoking", "Damaged", "Ruined"]
LEADER_MOODS = ["neutral", "happy", "angry", "Small"]
PORTRAITS = 21
GALAXY_SIZES = 9  # seven sizes, custom, random


def tech_models_of(data):
    """The Model names the technology tree gives (besides the category defaults)."""
    import re
    path = os.path.join(data, "TechTree.xml")
    if not os.path.exists(path):
        return []
    with open(path, encoding="latin-1") as f:
        names = re.findall(r"<Model>([^<]+)</Model>", f.read())
    return sorted({n.strip() for n in names if n.strip()} - set(TECH_MODELS))


def movie_table(data):
    w, h = SMALL
    out = [Movie("Movies/VO_Intro", "title", 640, 480, 30, 3.0, True, "intro"),
           Movie("Movies/TitleAnim", "title", 640, 480, 20, 3.0, True, "title")]
    out += [Movie(f"Movies/galaxy_map_{i}", "galaxy", w, h, 30, 2.0, False, i) for i in range(GALAXY_SIZES)]
    out += [Movie(f"Movies/{n}", "ending", 320, 240, 30, 3.0, True, n) for n in ENDINGS]
    out += [Movie(f"Movies/{n}", "event", w, h, 30, 2.0, False, n) for n in MINI_EVENTS]
    out += [Movie("Movies/NewsRobot_Alien" + s, "robot", w, h, 30, 2.0, False, s)
            for s in ("", "_Evil", "_Neutral", "_Good")]
    for i in range(PORTRAITS):
        for mood in LEADER_MOODS:
            size = (80, 60) if mood == "Small" else SMALL
            out.append(Movie(f"Movies/RaceImage{i:02d}_{mood}", "portrait", size[0], size[1], 30, 2.0, False,
                             (i, mood)))
    out += [Movie(f"Movies/techs/{n}", "tech", w, h, 30, 2.0, False, n) for n in TECH_MODELS + tech_models_of(data)]
    out += [Movie(f"Movies/Invasion/NeutralCivCapitol_{s}", "capitol", w, h, 30, 2.0, False, k)
            for k, s in enumerate(CAPITOL_STATES)]
    out += [Movie(f"Gfx/Tutorials/{n}", "tutorial", w, h, 30, 2.0, False, n) for n in TUTORIALS]
    return out


def seed_of(name):
    return zlib.crc32(name.lower().encode())


# --- drawing ---------------------------------------------------------------------------------
def _grid(w, h):
    y, x = np.mgrid[0:h, 0:w].astype(np.float32)
    return x, y


def _stars(w, h, rng, count, frame, speed):
    """Stars as single pixels drifting left, brightness by depth."""
    img = np.zeros((h, w, 3), np.float32)
    sx = rng.uniform(0, w, count)
    sy = rng.randint(0, h, count)
    depth = rng.uniform(0.2, 1.0, count)
    x = ((sx - frame * speed * depth) % w).astype(int)
    img[sy, x] = (depth[:, None] * np.array([255, 250, 235]))
    return img


def _disc(x, y, cx, cy, r, light=(-0.5, -0.5)):
    """A lit sphere: coverage and shade."""
    dx, dy = (x - cx) / r, (y - cy) / r
    d2 = dx * dx + dy * dy
    inside = d2 < 1.0
    z = np.sqrt(np.clip(1.0 - d2, 0, 1))
    shade = np.clip(-(dx * light[0] + dy * light[1]) * 0.7 + z * 0.6, 0.05, 1.0)
    return inside, shade, dx, dy


TEXT_COLOUR = np.array([255, 220, 120], np.float32)


class Painter:
    """Draws frame i of n of one movie; the static parts are drawn once."""

    def __init__(self, movie):
        self.half = None
        if movie.width > 160 and movie.kind == "title":
            # The title movies are drawn at a quarter of their size and enlarged.
            self.half = Painter(movie._replace(width=movie.width // 4, height=movie.height // 4))
            return
        self.m = movie
        self.w, self.h = movie.width, movie.height
        self.seed = seed_of(movie.path)
        rng = np.random.RandomState(self.seed)
        self.hue = rng.uniform(0.3, 1.0, 3).astype(np.float32)
        self.x, self.y = _grid(self.w, self.h)
        self.star_seed = int(rng.randint(0, 2**31))
        self.params = rng.uniform(0, 1, 8)
        self.text = self._text() if movie.kind in ("title", "ending", "tutorial") else None
        self.planet = None

    def _text(self):
        from PIL import Image, ImageDraw, ImageFont
        words = {"title": "HALVANE", "intro": "HALVANE"}.get(self.m.arg, str(self.m.arg).replace("_", " "))
        size = max(10, self.h // 8)
        try:
            font = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", size)
        except OSError:
            font = ImageFont.load_default()
        img = Image.new("L", (self.w, self.h), 0)
        draw = ImageDraw.Draw(img)
        box = draw.textbbox((0, 0), words, font=font)
        draw.text(((self.w - (box[2] - box[0])) // 2, self.h * 2 // 3), words, fill=255, font=font)
        cover = np.asarray(img, np.float32) / 255.0
        rows, cols = np.nonzero(cover)
        return rows, cols, cover[rows, cols][:, None]

    def frame(self, i, n):
        if self.half is not None:
            # Large movies are drawn at half size and doubled: the frames stay cheap.
            small = self.half.frame(i, n)
            return small.repeat(4, axis=0).repeat(4, axis=1)
        t = i / max(1, n - 1)
        kind = self.m.kind
        img = _stars(self.w, self.h, np.random.RandomState(self.star_seed), self.w * self.h // 60, i, 0.6)
        x, y, w, h, p = self.x, self.y, self.w, self.h, self.params
        if kind in ("title", "ending", "tech", "event", "tutorial", "capitol"):
            # A planet turning, lit from the upper left, with bands that move; only its own pixels
            # are worked on, and its outline is found once unless it grows.
            if self.planet is None or kind == "title":
                r = h * (0.3 + 0.1 * p[0]) * (1.0 + (0.3 * t if kind == "title" else 0.0))
                inside, shade, dx, dy = _disc(x, y, w * (0.3 + 0.4 * p[1]), h * 0.45, r)
                where = np.nonzero(inside)
                self.planet = (where, shade[where], dx[where], dy[where])
            where, shade, dx, dy = self.planet
            bands = 0.75 + 0.25 * np.sin(dy * (6 + 6 * p[2]) + np.sin(dx * 3 + t * 6.28 + p[3] * 6) * 1.5)
            img[where] = (shade * bands)[:, None] * self.hue * 255
        if kind == "tech":
            # A gizmo of rings turning in front of the planet.
            a = t * 2 * np.pi
            for k in range(3):
                ang = a * (k + 1) + k
                rx, ry = w * 0.35, h * 0.12 * (1 + k)
                u = ((x - w / 2) * np.cos(ang) + (y - h / 2) * np.sin(ang)) / rx
                v = (-(x - w / 2) * np.sin(ang) + (y - h / 2) * np.cos(ang)) / ry
                ring = np.abs(u * u + v * v - 1.0) < 0.08
                img[ring] = np.array([120, 200, 255]) * (0.6 + 0.4 * k / 2)
        elif kind == "galaxy":
            # A spiral of dots, bigger for larger maps, turning.
            rng = np.random.RandomState(self.seed)
            count = 150 + 120 * self.m.arg
            arm = rng.randint(0, 2 + self.m.arg % 3, count)
            rad = rng.uniform(0.05, 1.0, count) ** 0.7
            ang = rad * 4.0 + arm * 2 * np.pi / (2 + self.m.arg % 3) + t * 1.5 + rng.normal(0, 0.2, count)
            scale = min(w, h) * (0.25 + 0.025 * min(self.m.arg, 6))
            px = (w / 2 + np.cos(ang) * rad * scale * 1.3).astype(int) % w
            py = (h / 2 + np.sin(ang) * rad * scale).astype(int) % h
            img[py, px] = np.array([255, 230, 180]) * (1.2 - rad[:, None])
        elif kind == "portrait" or kind == "robot":
            img = self._face(img, t, i)
        elif kind == "capitol":
            # A skyline; the later states smoke, lose towers and burn.
            state = self.m.arg
            rng = np.random.RandomState(self.seed)
            base = h * 0.95
            for k in range(12):
                bx = int(k * w / 12)
                top = base - h * rng.uniform(0.15, 0.5) * (1.0 if state < 3 or k % 2 else 0.3)
                block = (x >= bx) & (x < bx + w / 13) & (y > top)
                img[block] = np.array([70, 80, 95]) * (1.0 - 0.15 * state)
            if state >= 1:
                smoke = np.exp(-(((x - w * 0.5) / (w * 0.2)) ** 2 + ((y - h * (0.4 - 0.2 * t)) / (h * 0.15)) ** 2))
                img = img * (1 - 0.6 * smoke[..., None]) + 90 * smoke[..., None] * state / 3
            if state >= 2:
                flicker = 0.7 + 0.3 * np.sin(i * 1.7)
                fire = np.exp(-(((x - w * 0.35) / (w * 0.05)) ** 2 + ((y - base + h * 0.1) / (h * 0.06)) ** 2))
                img = img + fire[..., None] * np.array([255, 120, 20]) * flicker
        elif kind == "event":
            # Ships crossing the frame.
            for k in range(3):
                sx = (w * (-0.2 + 1.4 * t) + k * w * 0.2 * p[4]) % (w * 1.2)
                sy = h * (0.6 + 0.1 * k)
                ship = ((x - sx) / 8) ** 2 + ((y - sy) / 3) ** 2 < 1
                img[ship] = np.array([200, 210, 220])
        if self.text is not None:
            rise = int((1.0 - t) * self.h * 0.1) if kind == "title" else 0
            rows, cols, cover = self.text
            rows = (rows + rise) % self.h
            img[rows, cols] = img[rows, cols] * (1 - cover) + cover * TEXT_COLOUR * min(1.0, t * 2 + 0.2)
        img = np.asarray(img, np.float32)
        np.minimum(img, 255, out=img)
        np.maximum(img, 0, out=img)
        return img.astype(np.uint8)

    def _face(self, img, t, i):
        """A head with blinking eyes and a talking mouth; the mood bends the brows and mouth."""
        x, y, w, h = self.x, self.y, self.w, self.h
        mood = self.m.arg[1] if self.m.kind == "portrait" else self.m.arg.strip("_").lower() or "neutral"
        cx, cy = w / 2, h * 0.55
        head = ((x - cx) / (w * 0.28)) ** 2 + ((y - cy) / (h * 0.42)) ** 2 < 1
        img[head] = self.hue * np.array([200, 190, 170]) if self.m.kind == "portrait" else np.array([150, 160, 175])
        blink = (i % 45) < 3
        for side in (-1, 1):
            ex, ey = cx + side * w * 0.1, cy - h * 0.1
            eye = ((x - ex) / (w * 0.045)) ** 2 + ((y - ey) / (h * (0.01 if blink else 0.05))) ** 2 < 1
            img[eye] = np.array([250, 250, 250]) if self.m.kind == "portrait" else np.array([255, 60, 40])
            pupil = ((x - ex - w * 0.01 * np.sin(t * 6)) / (w * 0.015)) ** 2 + ((y - ey) / (h * 0.02)) ** 2 < 1
            if not blink:
                img[pupil] = np.array([20, 20, 30])
            slant = {"angry": 0.05, "evil": 0.05, "happy": -0.02, "good": -0.02}.get(mood, 0.0)
            brow = (np.abs(y - (ey - h * 0.08 - side * slant * (x - ex))) < max(1, h * 0.012)) & \
                (np.abs(x - ex) < w * 0.05)
            img[brow] = np.array([40, 30, 20])
        open_ = 0.01 + 0.04 * abs(np.sin(i * 0.5))
        curve = {"happy": 0.25, "good": 0.25, "angry": -0.2, "evil": -0.2}.get(mood, 0.0)
        my = cy + h * 0.18 - curve * ((x - cx) / (w * 0.1)) ** 2 * h * 0.02
        mouth = (np.abs(x - cx) < w * 0.09) & (np.abs(y - my) < h * open_ + 1)
        img[mouth] = np.array([90, 20, 25])
        return img


# --- encoding --------------------------------------------------------------------------------
def _bitrate(movie):
    return max(48, movie.width * movie.height * movie.fps // 15000)


def _frames(movie):
    return int(round(movie.fps * movie.seconds))


def _write_wav(path, samples, rate):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes((np.clip(samples, -1, 1) * 32767).astype("<i2").tobytes())


def _video_options(movie, cuts=()):
    # VP8 at its fastest "good" setting (the real-time mode adapts its speed to the clock, so its
    # bytes change from run to run), one thread (the generator runs movies in parallel processes),
    # a key frame every second, and no version or time stamps in the container: a run makes the
    # same bytes.
    return ["-c:v", "libvpx", "-b:v", f"{_bitrate(movie)}k", "-deadline", "good", "-cpu-used", "16",
            "-force_key_frames", "expr:" + "+".join([f"eq(mod(n,{movie.fps}),0)"] + [f"eq(n,{c})" for c in cuts]),
            "-auto-alt-ref", "0", "-threads", "1",
            "-pix_fmt", "yuv420p", "-fflags", "+bitexact", "-flags", "+bitexact", "-map_metadata", "-1"]


def _input(movie):
    return ["ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgb24", "-s",
            f"{movie.width}x{movie.height}", "-r", str(movie.fps), "-i", "pipe:0"]


def _feed(command, movies):
    process = subprocess.Popen(command, stdin=subprocess.PIPE)
    for movie in movies:
        painter = Painter(movie)
        n = _frames(movie)
        for i in range(n):
            process.stdin.write(painter.frame(i, n).tobytes())
    process.stdin.close()
    if process.wait() != 0:
        raise ValueError(f"ffmpeg could not encode {', '.join(m.path for m in movies)}")


def make_group(content, movies):
    """Encodes movies of one size and rate in one ffmpeg run: the frames of all of them in a row,
    cut into one WebM file each at their first frames (key frames). Returns their names."""
    with tempfile.TemporaryDirectory(prefix="halvane-movies-") as work:
        first = movies[0]
        if first.sound:
            track = os.path.join(work, "track.wav")
            name = os.path.basename(first.path)
            _write_wav(track, sounds.music(name, first.seconds), sounds.music_rate(name))
            command = _input(first) + ["-i", track, "-c:a", "libvorbis", "-q:a", "0", "-ac", "1"]
            command += _video_options(first) + ["-f", "webm", os.path.join(work, "seg0000.webm")]
        else:
            cuts, at = [], 0
            for movie in movies[:-1]:
                at += _frames(movie)
                cuts.append(str(at))
            # Every movie starts on a key frame, where the segment muxer cuts.
            command = _input(first) + _video_options(first, cuts) + [
                "-f", "segment", "-segment_format", "webm", "-reset_timestamps", "1"]
            if cuts:
                command += ["-segment_frames", ",".join(cuts)]
            command += [os.path.join(work, "seg%04d.webm")]
        _feed(command, movies)
        names = []
        for k, movie in enumerate(movies):
            name = movie.path + ".bik"
            path = os.path.join(content, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            os.replace(os.path.join(work, f"seg{k:04d}.webm"), path)
            names.append(name)
    return names


def groups(table, jobs):
    """Movies with a sound track alone; the others by size, rate and length, each kind cut into
    about as many runs as there are jobs so the processes share the work."""
    out = [[m] for m in table if m.sound]
    kinds = {}
    for m in table:
        if not m.sound:
            kinds.setdefault((m.width, m.height, m.fps, _frames(m)), []).append(m)
    for members in kinds.values():
        parts = max(1, min(jobs, len(members) // 8))
        for k in range(parts):
            out.append(members[k::parts])
    return out
