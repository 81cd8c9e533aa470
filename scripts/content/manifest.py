"""The manifest of content names: every file, layout control and package picture the game looks
up by name, with who looks it up and which table makes it. Names of a family that a later issue
makes carry that issue's title and are skipped until it lands; names our rule data gives are never
skipped. missing() lists what the content folder lacks."""
import os
import re
import zipfile
from collections import namedtuple

import fonts
from media import movies as media_movies
from media import sounds as media_sounds
from models import generate as models
from models import table as models_table
import layouts
import layoutwriter
import picturetable

# name: a path below the content folder ("file"), "Package:OBJID" ("control") or
# "Package:entry" ("package picture"); owner: who looks it up; maker: the table that makes it;
# later: the title of the issue that makes it, when that is not this one (then it is skipped).
Entry = namedtuple("Entry", "name kind owner maker later")

LATER = [
    # (name, owner, issue title)
    ("Velmora/gfx/TitleBack.png", "CTitleWnd (background picture, in the expansion's folder)",
     "Application shell I: program, window, device, input, preferences, folders, start-up, shutdown"),
]


def fixed_entries():
    out = []
    for name, _, _, _, _ in picturetable.CURSORS:
        out.append(Entry(f"{picturetable.CURSOR_FOLDER}/{name}", "file", "AnimatedCursor and the map's placement modes",
                         "picturetable.CURSORS", None))
    out.append(Entry(f"{picturetable.CURSOR_FOLDER}/Default.ini", "file", "AnimatedCursor::LoadCursorInfo",
                     "picturetable.cursor_ini", None))
    for name, owner in (("Gfx/TitleBack.png", "LoadingScreen callers, online processes"),
                        ("Gfx/Logo.png", "CTitleWnd"), ("Gfx/BusyPleaseWait.png", "CTitleWnd (progress animation)"),
                        ("Gfx/ProgramIcon.png", "the game's window, the editors' frames and About boxes (program icon)")):
        out.append(Entry(name, "file", owner, "picturetable.fixed_pictures", None))
    for name, _, _, _ in picturetable.MESSAGE_PICTURES:
        out.append(Entry(name, "file", "the message catalogue and prompts (message pictures)",
                         "picturetable.MESSAGE_PICTURES", None))
    for base, bands in picturetable.PORTRAIT_BANDS:
        for band in bands:
            out.append(Entry(f"{base}{band}.png", "file", "classCivilization::GetPortraitImage (alignment portraits)",
                             "picturetable.PORTRAIT_BANDS", None))
    for kind, _, _ in picturetable.STARBASE_THUMBNAILS:
        for stage in range(1, picturetable.STARBASE_STAGES + 1):
            out.append(Entry(f"Gfx/Thumbnails/S0_{kind}{stage}.png", "file", "starbase prompts (stage pictures)",
                             "picturetable.STARBASE_THUMBNAILS", None))
    for kind, _ in picturetable.SHIP_KINDS:
        for size in (16, 32, 48):
            out.append(Entry(f"Gfx/Overlays/{kind}_{size}.png", "file", "galaxy map view (object icons)",
                             "picturetable.SHIP_KINDS", None))
    for name, _, _, _ in picturetable.MAP_ICONS:
        out.append(Entry(f"Gfx/Overlays/{name}.png", "file", "galaxy map view (markers)", "picturetable.MAP_ICONS",
                         None))
    for name, _, _, _, _ in picturetable.MAP_VIEW_PICTURES:
        out.append(Entry(name, "file", "galaxy map view (selection, launch points, destination, trade routes)",
                         "picturetable.MAP_VIEW_PICTURES", None))
    for name in picturetable.TINY_OVERLAYS:
        out.append(Entry(f"Gfx/Overlays/{name}.png", "file", "planet lists (tiny overlays)",
                         "picturetable.TINY_OVERLAYS", None))
    for name in picturetable.INFO_ICONS:
        out.append(Entry(f"Gfx/InfoIcons/{name}.png", "file", "trade screens", "picturetable.INFO_ICONS", None))
    for picture in picturetable.setup_icons():
        out.append(Entry(picture.name, "file", "the front end (setup icons, save list, race and ability pictures)",
                         "picturetable.setup_icons", None))
    out.append(Entry("Data/English/XR2_Hints.xml", "file", "the loading screen's hints (ReadHintsFile)", "", None))
    for stem in ("TwinSuns", "OpenFrontier"):
        out.append(Entry(f"Data/English/Scenarios/{stem}.XR2Scenario", "file", "CGalaxyWnd and CScenarioWnd",
                         "", None))
    out.append(Entry("Data/CustomMaps/Crossroads.XR2Map", "file", "CGalaxyWnd (custom map list) and the galaxy creation",
                     "tessaro-makemap (Tools/Tessaro/Document/ContentMaps.cpp)", None))
    for picture in picturetable.planet_class_pictures():
        out.append(Entry(picture.name, "file", "planets without a surface of their own (PlanetSceneTextureName)",
                         "picturetable.planet_class_pictures", None))
    for name in picturetable.IMPROVEMENT_STATS:
        out.append(Entry(f"Gfx/Improvements/ImpStat_{name}.png", "file", "planet screens (statistic pictures)",
                         "picturetable.IMPROVEMENT_STATS", None))
    for slot in font_entries():
        out.append(slot)
    out.append(Entry("Data/English/ToolTips.tips", "file", "game initialisation (LoadToolTips)",
                     "layoutwriter.tooltip_file", None))
    out.append(Entry("Data/English/MapRaceInfo.xml", "file", "map editor start-up (CMapRaceList)",
                     "mapraces.MAP_RACES", None))
    for name, owner, title in LATER:
        out.append(Entry(name, "file", owner, "", title))
    return out


def model_entries(content):
    """Every model, effect and ship configuration of the model table, and the textures and
    billboards the map and ship graphics load beside them."""
    out = []
    data = os.path.join(content, "Data", "English")
    for name, _ in models.model_files(content):
        owner = "ship graphics (hulls and components)" if "/S0_" in name or name.split("/")[-1][:3] in [
            p + "_" for p in models_table.style_prefixes(data)] else "map, battle and damage graphics"
        out.append(Entry(name, "file", owner, "models/generate.py", None))
    for name, _ in models.effect_files():
        out.append(Entry(name, "file", "map and ship graphics (IResManager::GetEffect)", "models/effects", None))
    for name, _ in models.ship_configs(content):
        out.append(Entry(name, "file", "ship factories and LoadShipConfig", "models/generate.ship_configs", None))
    for picture in picturetable.model_pictures(data):
        out.append(Entry(picture.name, "file", "map and ship graphics (textures, billboards)",
                         "picturetable.model_pictures", None))
    return out


def map_editor_entries(data):
    """The star pictures and planet surfaces of the map editor's texture tables, its toolbar and the
    race logos of its planet icons."""
    return [Entry(p.name, "file", "map editor graphics (texture tables, toolbar, planet icons)",
                  "picturetable.map_editor_pictures", None) for p in picturetable.map_editor_pictures(data)]


def font_entries():
    """The font files the game installs, through the slot table, and their licences."""
    out = []
    for asked, ours in (("fonts/ARLRDBD.TTF", "fonts/HalvaneText.ttf"), ("fonts/BankGthd.ttf",
                                                                      "fonts/HalvaneTitle.ttf")):
        if ours not in [f for f, _, _ in fonts.FONTS]:
            raise ValueError(f"the slot of {asked} names {ours}, which fonts.FONTS does not ship")
        out.append(Entry(ours, "file", f"AddGameFonts ({asked} through the slot table)", "fonts.FONTS", None))
        out.append(Entry(fonts.licence_name(ours), "file", "the font's licence", "fonts.FONTS", None))
    return out


def rule_entries(data):
    return [Entry(p.name, "file", f"records of {owner}", "picturetable.rule_data_pictures", None)
            for owner, p in picturetable.rule_data_pictures(data)]


def package_entries():
    out = []
    for module in layouts.ALL:
        package = layoutwriter.from_module(module)
        out.append(Entry(f"Screens/{package.name}.dxpack", "file", package.screen, f"layouts/{package.name}.py",
                         None))
        for name in package.required:
            out.append(Entry(f"{package.name}:{name}", "control", package.screen, f"layouts/{package.name}.py", None))
        for line in package.text().decode("cp1252").split("\r\n"):
            if line.startswith("IMAGEFILE "):
                out.append(Entry(f"{package.name}:{line[len('IMAGEFILE '):]}", "package picture", package.screen,
                                 f"layouts/{package.name}.py", None))
    return out


def media_entries(content):
    """Every sound effect, music track and movie of the media tables."""
    owners = {"Sfx": "SoundManager (effects)", "Music": "SoundManager (music)",
              "Event Music": "SoundManager (event music)"}
    out = [Entry(f"{folder}/{name}{ext}", "file", owners[folder], "media/sounds.py", None)
           for folder, name, ext in media_sounds.sound_files()]
    movie_owners = {"title": "CTitleWnd and the introduction", "galaxy": "new-game setup (galaxy size)",
                    "ending": "game end", "event": "event and mini-event messages", "robot": "news robot",
                    "portrait": "diplomacy and trade screens (leaders)", "tech": "research screens",
                    "capitol": "invasion screen", "tutorial": "tutorial window"}
    for m in media_movies.movie_table(os.path.join(content, "Data", "English")):
        out.append(Entry(m.path + ".bik", "file", f"BinkMovieWin ({movie_owners[m.kind]})", "media/movies.py", None))
    return out


def entries(content):
    seen, out = set(), []
    for e in (fixed_entries() + rule_entries(os.path.join(content, "Data", "English")) + package_entries() +
              model_entries(content) + map_editor_entries(os.path.join(content, "Data", "English")) +
              media_entries(content)):
        if (e.name, e.kind) not in seen:
            seen.add((e.name, e.kind))
            out.append(e)
    return out


def resolve(content, name):
    """The file of a name below the content folder, each component matched without regard to case
    (as the program's file layer does); None when there is none."""
    path = content
    for part in re.split(r"[\\/]+", name):
        if part in ("", "."):
            continue
        exact = os.path.join(path, part)
        if os.path.exists(exact):
            path = exact
            continue
        try:
            match = next((n for n in sorted(os.listdir(path)) if n.lower() == part.lower()), None)
        except OSError:
            return None
        if match is None:
            return None
        path = os.path.join(path, match)
    return path


def _package_text(content, package):
    path = resolve(content, f"Screens/{package}.dxpack")
    if path is None:
        return None, []
    with zipfile.ZipFile(path) as archive:
        names = archive.namelist()
        text = archive.read("package.ini").decode("cp1252") if "package.ini" in names else None
    return text, names


def missing(content, listed=None):
    """(entry, reason) for each name the content folder lacks; entries of later issues are left
    out."""
    out = []
    packages = {}
    for e in listed if listed is not None else entries(content):
        if e.later:
            continue
        if e.kind == "file":
            if resolve(content, e.name) is None:
                out.append((e, "no such file"))
            continue
        package, name = e.name.split(":", 1)
        if package not in packages:
            packages[package] = _package_text(content, package)
        text, names = packages[package]
        if text is None:
            out.append((e, f"Screens/{package}.dxpack is missing or holds no package.ini"))
        elif e.kind == "control" and f"\nOBJID {name}\r" not in "\n" + text:
            out.append((e, "no object of that OBJID"))
        elif e.kind == "package picture" and name.lower() not in (n.lower() for n in names):
            out.append((e, "not in the package"))
    return out


def report(problems):
    return "\n".join(f"{e.name} ({e.kind}): {reason}; looked up by {e.owner}; made by {e.maker or '-'}"
                     for e, reason in problems)
