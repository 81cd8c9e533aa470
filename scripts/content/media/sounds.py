"""The game's sounds, synthesised from the tables below with numpy: effects (WAV, 22,050 Hz) in
Sfx, music tracks from a step sequencer (MP3) in Music and Event Music. Every sound is seeded by
its name, so a run makes the same bytes. libsndfile writes WAV and libmp3lame MP3, both through
ctypes."""
import ctypes
import ctypes.util
import os
import zlib

import numpy as np

SF_FORMAT_WAV = 0x010000
SF_FORMAT_PCM_16 = 0x0002
SFM_WRITE = 0x20

EFFECT_RATE = 22050
MUSIC_RATE = 22050
# The title themes at the output's full rate; the other tracks at half, to stay small.
THEME_RATE = 44100
THEMES = ("Velmora_MainTheme", "QJ_MainTheme")
PEAK = 0.7  # every sound peaks below full scale


class SfInfo(ctypes.Structure):
    _fields_ = [("frames", ctypes.c_int64), ("samplerate", ctypes.c_int), ("channels", ctypes.c_int),
                ("format", ctypes.c_int), ("sections", ctypes.c_int), ("seekable", ctypes.c_int)]


_LIB = None


def _sndfile():
    global _LIB
    if _LIB is None:
        lib = ctypes.CDLL(ctypes.util.find_library("sndfile") or "libsndfile.so.1")
        lib.sf_open.restype = ctypes.c_void_p
        lib.sf_open.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.POINTER(SfInfo)]
        lib.sf_writef_float.restype = ctypes.c_int64
        lib.sf_writef_float.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int64]
        lib.sf_command.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
        lib.sf_close.argtypes = [ctypes.c_void_p]
        lib.sf_strerror.restype = ctypes.c_char_p
        lib.sf_strerror.argtypes = [ctypes.c_void_p]
        _LIB = lib
    return _LIB


_LAME = None


def _mp3lame():
    global _LAME
    if _LAME is None:
        lib = ctypes.CDLL(ctypes.util.find_library("mp3lame") or "libmp3lame.so.0")
        lib.lame_init.restype = ctypes.c_void_p
        for setter in ("lame_set_in_samplerate", "lame_set_out_samplerate", "lame_set_num_channels",
                       "lame_set_mode", "lame_set_brate", "lame_set_VBR", "lame_set_disable_reservoir",
                       "lame_set_bWriteVbrTag", "lame_set_quality"):
            getattr(lib, setter).argtypes = [ctypes.c_void_p, ctypes.c_int]
        lib.lame_init_params.argtypes = [ctypes.c_void_p]
        lib.lame_encode_buffer_ieee_float.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p,
                                                      ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
        lib.lame_encode_flush.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int]
        lib.lame_close.argtypes = [ctypes.c_void_p]
        _LAME = lib
    return _LAME


# Constant bit rates (kbit/s) by sample rate: the half-rate tracks stay small.
MP3_KBPS = {MUSIC_RATE: 16, THEME_RATE: 48}
LAME_MONO = 3


def encode_mp3(samples, rate):
    """Mono samples (float, -1..1) as constant-rate MPEG layer III frames, every frame complete in
    itself: without the bit reservoir a frame never borrows bytes from the frames before it, so a
    decoder that seeks into a track (the mixer resumes music where it stood) finds whole frames
    from the first one on. The stream is frames only, without a tag frame (at 16 kbit/s a
    frame is too small to hold one)."""
    lib = _mp3lame()
    gfp = lib.lame_init()
    if not gfp:
        raise ValueError("libmp3lame could not start")
    try:
        lib.lame_set_in_samplerate(gfp, rate)
        lib.lame_set_out_samplerate(gfp, rate)
        lib.lame_set_num_channels(gfp, 1)
        lib.lame_set_mode(gfp, LAME_MONO)
        lib.lame_set_VBR(gfp, 0)
        lib.lame_set_brate(gfp, MP3_KBPS[rate])
        lib.lame_set_disable_reservoir(gfp, 1)
        lib.lame_set_bWriteVbrTag(gfp, 0)
        lib.lame_set_quality(gfp, 2)
        if lib.lame_init_params(gfp) < 0:
            raise ValueError(f"libmp3lame refuses {rate} Hz at {MP3_KBPS[rate]} kbit/s")
        data = np.ascontiguousarray(samples, dtype=np.float32)
        room = int(1.25 * len(data)) + 7200
        out = ctypes.create_string_buffer(room)
        n = lib.lame_encode_buffer_ieee_float(gfp, data.ctypes.data, data.ctypes.data, len(data), out, room)
        if n < 0:
            raise ValueError(f"libmp3lame failed ({n})")
        tail = ctypes.create_string_buffer(7200)
        m = lib.lame_encode_flush(gfp, tail, 7200)
        if m < 0:
            raise ValueError(f"libmp3lame failed to flush ({m})")
        return out.raw[:n] + tail.raw[:m]
    finally:
        lib.lame_close(gfp)


def write(path, samples, rate, mp3):
    """Writes mono samples (float, -1..1) as 16-bit WAV or constant-rate MP3 at a low bit rate."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    temporary = path + ".part"
    if mp3:
        with open(temporary, "wb") as f:
            f.write(encode_mp3(samples, rate))
        os.replace(temporary, path)
        return
    lib = _sndfile()
    info = SfInfo(0, rate, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0, 0)
    handle = lib.sf_open(temporary.encode(), SFM_WRITE, ctypes.byref(info))
    if not handle:
        raise ValueError(f"cannot write {path}: {lib.sf_strerror(None).decode()}")
    data = np.ascontiguousarray(samples, dtype=np.float32)
    written = lib.sf_writef_float(handle, data.ctypes.data, len(data))
    lib.sf_close(handle)
    if written != len(data):
        raise ValueError(f"short write to {path}")
    os.replace(temporary, path)


def seed_of(name):
    return zlib.crc32(name.lower().encode())


def hz(semitones_from_a4):
    return 440.0 * 2.0 ** (np.asarray(semitones_from_a4, dtype=np.float64) / 12.0)


def _fade(n, rate, attack=0.005, release=None):
    """A short rise and fall at the ends so nothing clicks."""
    env = np.ones(n)
    rise = np.linspace(0.0, 1.0, min(max(1, int(rate * attack)), n))
    fall = np.linspace(0.0, 1.0, min(max(1, int(rate * (attack if release is None else release))), n))
    env[:len(rise)] *= rise
    env[n - len(fall):] *= fall[::-1]
    return env


def tone(freq, seconds, rate, decay=3.0, bright=0.3):
    n = max(1, int(rate * seconds))
    t = np.arange(n) / rate
    phase = 2 * np.pi * np.cumsum(np.broadcast_to(freq, (n,))) / rate
    s = np.sin(phase) + bright * np.sin(2 * phase)
    return s * np.exp(-decay * t / seconds) * _fade(n, rate)


def normalise(samples, peak=PEAK):
    top = float(np.max(np.abs(samples))) if len(samples) else 0.0
    return samples * (peak / top) if top > 0 else samples


# --- effects ---------------------------------------------------------------------------------
# kind "notes": (semitones from A4, seconds per note); "burst": (seconds, dullness 0..1: a
# low-passed noise blast); "sweep": (start semitone, end semitone, seconds, noise share);
# "zap": (semitone, seconds, crackle) an electric buzz.
EFFECTS = {
    "Click1": ("notes", [12], 0.05),
    "XR2_MainMenuClick1": ("notes", [7, 14], 0.04),
    "Purchase": ("notes", [3, 7, 10, 15], 0.06),
    "BATTLE_DEFAULT_ATTACK": ("notes", [19, 12], 0.06),
    "BATTLE_DEFAULT_DEFLECT": ("notes", [24, 28], 0.05),
    "invasion_laser_attack": ("sweep", 30, 14, 0.18, 0.1),
    "BATTLE_DEFAULT_EXPLOSION": ("burst", 0.6, 0.85),
    "BATTLE_DEFAULT_EXPLOSION_1": ("burst", 0.5, 0.8),
    "BATTLE_DEFAULT_EXPLOSION_2": ("burst", 0.7, 0.88),
    "BATTLE_DEFAULT_EXPLOSION_3": ("burst", 0.45, 0.75),
    "BATTLE_DEFAULT_EXPLOSION_4": ("burst", 0.8, 0.9),
    "BATTLE_DEFAULT_EXPLOSION_5": ("burst", 0.55, 0.82),
    "BATTLE_STARBASE_EXPLOSION": ("burst", 1.2, 0.93),
    "BATTLE_MININGBASE_EXPLOSION": ("burst", 1.0, 0.9),
    "BATTLE_EXPLOSION_SMALL": ("burst", 0.3, 0.7),
    "battle_mini_attack": ("sweep", 26, 19, 0.1, 0.05),
    "TerrorStarBeam": ("sweep", -12, 7, 1.4, 0.3),
    # Interface clicks and selections.
    "XR2_MainGameUI1": ("notes", [10, 17], 0.04),
    "XR2_ClickPlayerShip": ("notes", [5, 12], 0.05),
    "XR2_ClickAlienShip": ("notes", [6, 1], 0.05),
    "XR2_ClickPlayerStar": ("notes", [14, 19], 0.05),
    "EmptyStar_Clicked": ("notes", [2], 0.06),
    "XR2_SelPlanetTile1": ("notes", [16], 0.04),
    "XR2_SelListBok1": ("notes", [21], 0.03),
    "XR2_AddToShip": ("notes", [7, 12, 16], 0.05),
    "XR2_RemFromShip": ("notes", [16, 12, 7], 0.05),
    "DISC": ("notes", [0, -5], 0.08),
    "PlanetScreen_ClassA": ("sweep", -5, 2, 0.9, 0.0),
    "PlanetScreen_ClassE": ("sweep", 2, -9, 0.9, 0.15),
    # Votes and the council.
    "DavudiVizuzid": ("notes", [-5, 0, 4, 7, 12], 0.12),
    "XR2_WonVote": ("notes", [0, 4, 7, 12], 0.12),
    "XR2_LostVote": ("notes", [7, 3, 0, -5], 0.14),
    "SenateVote": ("notes", [0, 0, 7], 0.1),
    # Invasion warnings.
    "PreInvasion1": ("sweep", -17, -5, 1.2, 0.2),
    "PreInvasion2": ("sweep", -15, -8, 1.0, 0.25),
    "PreInvasion3": ("sweep", -19, -3, 1.5, 0.2),
}
# Alignment clicks: callers pass 1 to 4; evil is low and minor, good bright and major.
for _band, _root in (("Evil", -8), ("Neutral", 0), ("Good", 8)):
    for _i in range(1, 5):
        _third = 3 if _band == "Evil" else 4
        EFFECTS[f"{_band}_Click{_i}"] = ("notes", [_root + _i, _root + _i + _third], 0.05)
# Electrical damage: the integer part of a roll of 0..4, 4 almost never.
for _i in range(5):
    EFFECTS[f"battle_elec_damage_{_i}"] = ("zap", 5 + 3 * _i, 0.35 + 0.05 * _i, 0.4 + 0.1 * _i)


def effect(name, row):
    rate = EFFECT_RATE
    rng = np.random.RandomState(seed_of(name))
    kind = row[0]
    if kind == "notes":
        _, notes, seconds = row
        s = np.concatenate([tone(hz(n), seconds, rate) for n in notes])
    elif kind == "burst":
        _, seconds, dullness = row
        n = int(rate * seconds)
        white = rng.uniform(-1, 1, n)
        # A one-pole low pass as a convolution with its (truncated) decaying response.
        taps = (1 - dullness) * dullness ** np.arange(min(n, 400))
        smooth = np.convolve(white, taps)[:n]
        t = np.arange(n) / n
        rumble = np.sin(2 * np.pi * np.cumsum(np.linspace(90, 30, n)) / rate) * 0.3
        s = (smooth * 3 + rumble) * np.exp(-4 * t) * _fade(n, rate)
    elif kind == "sweep":
        _, start, end, seconds, noise = row
        n = int(rate * seconds)
        freq = hz(np.linspace(start, end, n))
        s = tone(freq, seconds, rate, decay=1.5, bright=0.5) + noise * rng.uniform(-1, 1, n) * _fade(n, rate)
    elif kind == "zap":
        _, semis, seconds, crackle = row
        n = int(rate * seconds)
        t = np.arange(n) / rate
        base = np.sign(np.sin(2 * np.pi * float(hz(semis - 24)) * t)) * 0.5
        gate = (rng.uniform(0, 1, n // 200 + 1) < 0.6 + crackle / 2).repeat(200)[:n]
        s = (base + crackle * rng.uniform(-1, 1, n)) * gate * np.exp(-2.5 * t / seconds) * _fade(n, rate)
    else:
        raise ValueError(f"{name}: unknown effect kind {kind}")
    return normalise(s, 0.6)


# --- music -----------------------------------------------------------------------------------
# mood: (scale as semitones, beats per minute, drum pattern over 16 steps: k kick, s snare,
# h hat, . rest; root semitone from A4; bass octave; lead density 0..1)
MOODS = {
    "space": ([0, 2, 3, 7, 9], 84, "k.......h.......", -9, -24, 0.35),
    "war": ([0, 1, 3, 5, 7, 8], 132, "k.h.s.h.k.k.s.h.", -14, -24, 0.7),
    "losing": ([0, 2, 3, 5, 7, 8, 10], 70, "k.......s.......", -10, -24, 0.3),
    "alliance": ([0, 2, 4, 7, 9], 104, "k...h.s.k...h.s.", -5, -24, 0.55),
    "theme": ([0, 2, 4, 5, 7, 9, 11], 96, "k...s...k.k.s...", -12, -24, 0.5),
    "race": ([0, 3, 5, 6, 7, 10], 112, "k.h.s.h.k.h.s.hh", -7, -24, 0.6),
    "battle": ([0, 1, 3, 6, 7], 144, "k.s.k.s.kks.k.s.", -17, -24, 0.8),
}
MUSIC_SECONDS = 20.0
# 2.114's choices (case aside), the expansion's theme and the race voices.
MUSIC_NAMES = [
    "Velmora_MainTheme", "QJ_MainTheme", "Tessalune", "Campaign00", "Campaign01",
    "Space00", "Space02", "Space03", "Space04", "Space05", "Space06", "Space07", "Space08", "Space09", "Space10",
    "Space11", "DeepSpace", "Exploration", "Exploitation", "Escape", "Spies", "Deception",
    "War00", "War01", "War02", "War03", "War04", "War05", "War06", "War07", "War08", "Siege", "Crossfire",
    "Apocalypse", "Nightmare",
    "Losing00", "Losing01", "Losing02", "Losing03", "Losing04",
    "Alliance00", "Alliance01", "Alliance02", "Alliance03",
    "Dividez00", "Dividez01", "Dividez02", "Dividez03",
    "Race00", "Race09",
] + [f"Race{i}" for i in range(21)]
EVENT_MUSIC_NAMES = ["battle00", "battle01", "battle02"]


def mood_of(name):
    low = name.lower()
    for prefix, mood in (("war", "war"), ("siege", "war"), ("crossfire", "war"), ("apocalypse", "war"),
                         ("nightmare", "losing"), ("losing", "losing"), ("alliance", "alliance"),
                         ("race", "race"), ("dividez", "race"), ("battle", "battle"),
                         ("velmora", "theme"), ("qj_", "theme"), ("tessalune", "theme"), ("campaign", "theme")):
        if low.startswith(prefix):
            return mood
    return "space"


def _drum(kind, n, rate, rng):
    t = np.arange(n) / rate
    if kind == "k":
        return np.sin(2 * np.pi * np.cumsum(np.linspace(110, 40, n)) / rate) * np.exp(-18 * t)
    if kind == "s":
        return rng.uniform(-1, 1, n) * np.exp(-25 * t) * 0.6
    return rng.uniform(-1, 1, n) * np.exp(-80 * t) * 0.25


def _add(total, at, s):
    end = min(len(total), at + len(s))
    total[at:end] += s[:end - at]


def music_rate(name):
    return THEME_RATE if name in THEMES else MUSIC_RATE


def music(name, seconds=MUSIC_SECONDS):
    """A step sequence: bass on the beat, a lead picked from the mood's scale, chord pads and a drum
    pattern, in four-bar phrases that repeat with a changing lead."""
    rate = music_rate(name)
    rng = np.random.RandomState(seed_of(name))
    scale, bpm, pattern, root, bass_octave, density = MOODS[mood_of(name)]
    root += int(rng.randint(-2, 3))
    step = 60.0 / bpm / 4
    steps = int(seconds / step)
    n_step = int(rate * step)
    total = np.zeros(steps * n_step + rate)
    progression = [0, 3, 4, 0] if rng.uniform() < 0.5 else [0, 5, 3, 4]
    drums = {k: _drum(k, int(rate * 0.25), rate, rng) for k in "ksh"}
    phrase = rng.randint(0, len(scale) * 2, 16)
    for i in range(steps):
        at = i * n_step
        bar = (i // 16) % 4
        chord = progression[bar] % len(scale)
        if i % 16 == 0:
            pad_len = n_step * 16
            for degree in (0, 2, 4):
                semis = root + scale[(chord + degree) % len(scale)]
                _add(total, at, 0.12 * tone(hz(semis), pad_len / rate, rate, decay=0.7, bright=0.1))
        if i % 4 == 0:
            semis = root + bass_octave + 12 + scale[chord]
            _add(total, at, 0.35 * tone(hz(semis), n_step * 3 / rate, rate, decay=2.0, bright=0.6))
        if i % 2 == 0 and rng.uniform() < density:
            if i % 64 == 0:
                phrase = rng.randint(0, len(scale) * 2, 16)
            d = int(phrase[(i // 2) % 16])
            semis = root + 12 + scale[d % len(scale)] + 12 * (d // len(scale))
            _add(total, at, 0.25 * tone(hz(semis), n_step * 2 / rate, rate, decay=3.0, bright=0.4))
        k = pattern[i % 16]
        if k in drums:
            _add(total, at, drums[k])
    n = int(rate * seconds)
    return normalise(total[:n] * _fade(n, rate, 0.02, 1.0), PEAK)


def sound_files():
    """(folder, name, extension) of every sound, in a fixed order."""
    out = [("Sfx", name, ".wav") for name in EFFECTS]
    out += [("Music", name, ".mp3") for name in MUSIC_NAMES]
    out += [("Event Music", name, ".mp3") for name in EVENT_MUSIC_NAMES]
    return out


def make_one(content, folder, name, ext):
    path = os.path.join(content, folder, name + ext)
    if ext == ".wav":
        write(path, effect(name, EFFECTS[name]), EFFECT_RATE, False)
    else:
        write(path, music(name), music_rate(name), True)
    return f"{folder}/{name}{ext}"
