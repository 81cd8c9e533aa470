"""The ranked and tournament games' own rule set (LarkmoorData/): the game's rule files, technology
trees, ship styles, star names, fleet formations and tournament maps, scenarios and campaigns, copied
from Data/ so that the ranked games play by the same rules as the single-player game. The build
then digests them into the program (Source/Rules/DigestTool), so a change to the rules changes the
digest the program expects with them."""
import glob
import os

# (folder below Data/, file patterns); the copies keep the same place below LarkmoorData/.
RANKED_FILES = [
    ("English", ("*.xml", "stars.txt")),
    ("English/TechTrees", ("*.xml",)),
    ("English/ShipStyles", ("*.xml",)),
    ("English/Tournaments", ("*.xr2map", "*.xr2scenario", "*.xr2campaign")),
    ("FleetFormations", ("*.fleet",)),
]
RANKED_FOLDER = "LarkmoorData"


def ranked_files(content):
    """(name below the content folder, bytes) of every file of the ranked rule set."""
    out = []
    for folder, patterns in RANKED_FILES:
        source = os.path.join(content, "Data", folder)
        for pattern in patterns:
            for path in sorted(glob.glob(os.path.join(source, pattern))):
                with open(path, "rb") as data:
                    out.append((f"{RANKED_FOLDER}/{folder}/{os.path.basename(path)}", data.read()))
    return out


def stale_files(content, made):
    """Files below LarkmoorData/ that the rule set no longer holds (a rule file removed from Data/)."""
    keep = {os.path.normpath(os.path.join(content, name)) for name, _ in made}
    stale = []
    for root, _, files in os.walk(os.path.join(content, RANKED_FOLDER)):
        for name in files:
            path = os.path.normpath(os.path.join(root, name))
            if path not in keep:
                stale.append(path)
    return sorted(stale)
