"""Makes every sound and movie of the media tables into the content folder, in parallel
processes. A stamp in the content folder holds a digest of the generators' sources and the
ffmpeg version; when it matches and every file is there, nothing is made again."""
import concurrent.futures
import hashlib
import os
import subprocess

from . import movies, sounds

STAMP = ".media-stamp"


def names(content):
    """Every file the media generators make, below the content folder."""
    data = os.path.join(content, "Data", "English")
    out = [f"{folder}/{name}{ext}" for folder, name, ext in sounds.sound_files()]
    out += [m.path + ".bik" for m in movies.movie_table(data)]
    return out


def _digest(content):
    h = hashlib.sha256()
    here = os.path.dirname(os.path.abspath(__file__))
    for name in sorted(os.listdir(here)):
        if name.endswith(".py"):
            with open(os.path.join(here, name), "rb") as f:
                h.update(name.encode() + f.read())
    try:
        version = subprocess.run(["ffmpeg", "-version"], capture_output=True, check=False).stdout.split(b"\n")[0]
    except FileNotFoundError:
        raise ValueError("the movie generator needs Debian's ffmpeg (scripts/install-deps)")
    h.update(version)
    h.update("\n".join(names(content)).encode())
    return h.hexdigest()


def _sound(job):
    content, folder, name, ext = job
    return sounds.make_one(content, folder, name, ext)


def _movies(job):
    content, group = job
    return movies.make_group(content, group)


def make_all(content, jobs):
    """Returns (files made, files in all); makes nothing when the stamp matches."""
    digest = _digest(content)
    stamp = os.path.join(content, STAMP)
    every = names(content)
    if os.path.exists(stamp):
        with open(stamp) as f:
            if f.read().strip() == digest and all(os.path.exists(os.path.join(content, n)) for n in every):
                return [], every
    data = os.path.join(content, "Data", "English")
    table = movies.movie_table(data)
    made = []
    with concurrent.futures.ProcessPoolExecutor(max_workers=jobs) as pool:
        # The long runs first, so the processes finish together.
        groups = sorted(movies.groups(table, jobs), key=lambda g: -sum(m.width * m.height * m.fps * m.seconds
                                                                       for m in g))
        video = [pool.submit(_movies, (content, g)) for g in groups]
        audio = pool.map(_sound, [(content, *s) for s in sounds.sound_files()], chunksize=8)
        made += list(audio)
        for future in video:
            made += future.result()
    with open(stamp, "w") as f:
        f.write(digest + "\n")
    return made, every
