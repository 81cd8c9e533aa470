"""The model table: every hull with its size class and hardpoints, the look of each style prefix,
the component models of our rule data, and the fixed models of the map and the battles. The ship
configurations are placed from the same table, so models and configurations agree."""
import os
import xml.etree.ElementTree as ElementTree

# Hull models: (Model, length, hardpoints W, P, engines, shape). The counts cover the largest
# design or template of our data on that hull (checked by hull_needs), with room to spare for
# the ship design screen.
HULLS = [
    ("Hull_Tiny", 6.0, 6, 3, 1, "dart"),
    ("Hull_Small", 9.0, 12, 4, 2, "dart"),
    ("Hull_Cargo", 12.0, 8, 4, 2, "barge"),
    ("Hull_Medium", 14.0, 16, 5, 2, "cruiser"),
    ("Hull_Large", 20.0, 26, 4, 3, "cruiser"),
    ("Hull_Huge", 28.0, 40, 4, 4, "capital"),
    ("Hull_Gigantic", 36.0, 48, 6, 5, "capital"),
    ("Hull_Starbase_Large", 24.0, 12, 2, 1, "station"),
    ("Forerunner_Small", 9.0, 12, 3, 2, "blade"),
    ("Forerunner_Medium", 14.0, 18, 3, 2, "blade"),
    ("Forerunner_Large", 20.0, 28, 4, 3, "blade"),
    ("Forerunner_Huge", 28.0, 40, 5, 4, "blade"),
    ("Monster_Medium", 14.0, 10, 2, 1, "beast"),
]

# The default style prefix; designs fall back to it.
DEFAULT_PREFIX = "S0"

# Per style prefix: (base colour, trim colour, polygon sides, wing sweep, belly flattening).
STYLE_LOOKS = {
    "S0": ((150, 152, 160), (70, 110, 170), 6, 0.30, 0.80),
    "DE": ((160, 120, 90), (220, 180, 80), 5, 0.45, 0.70),
    "DV": ((110, 140, 110), (200, 220, 120), 8, 0.20, 0.90),
    "KV": ((120, 110, 150), (200, 150, 240), 6, 0.60, 0.60),
    "RE": ((170, 90, 80), (240, 200, 150), 4, 0.35, 0.75),
    "RR": ((130, 130, 100), (90, 180, 200), 7, 0.25, 0.85),
    "VA": ((90, 120, 160), (230, 230, 240), 5, 0.55, 0.65),
    "VL": ((140, 140, 140), (230, 80, 60), 4, 0.50, 0.55),
    "VR": ((100, 150, 140), (250, 170, 90), 8, 0.15, 1.00),
    "ZC": ((160, 150, 120), (110, 90, 200), 6, 0.40, 0.70),
    "ZE": ((120, 100, 90), (90, 220, 140), 5, 0.25, 0.80),
    "ZK": ((90, 90, 110), (240, 120, 200), 7, 0.65, 0.60),
    "ZR": ((150, 110, 130), (120, 220, 230), 6, 0.10, 0.95),
    "ZZ": ((110, 130, 90), (240, 230, 110), 8, 0.35, 0.75),
}

# Component classes by the XML element a definition comes from (as the rule reader decides them;
# "Module" and any other element give class 0).
COMPONENT_CLASSES = {"Weapon": 1, "Defense": 2, "Drive": 3, "Sensor": 4, "LifeSupport": 5, "Hull": 6, "Ship": 7,
                     "ShipTemplate": 8, "Structure": 9, "Atlas": 10, "Driver": 11, "Fortitude": 12}

# Fixed models: (file below the content folder, what makes it).
MODEL_FOLDER = "Gfx/models"
WEAPON_FOLDER = "Gfx/weapons"

RESOURCE_KINDS = ["Invalid", "Influence", "Military", "Economy", "Morale", "Technology"]
RESOURCE_TINTS = {"Invalid": (230, 230, 230), "Influence": (80, 120, 255), "Military": (255, 80, 70),
                  "Economy": (90, 230, 110), "Morale": (250, 230, 90), "Technology": (230, 100, 250)}
ANOMALY_COUNT = 13
# Map units per unit of an anomaly's shape: the map draws the model as it is on a tile 100 units
# wide (its bounds are a 100-unit box), so an anomaly is about half a tile across.
ANOMALY_SCALE = 25.0
ASTEROID_COUNT = 5
DUST_CLOUD_COUNT = 4


def style_prefixes(data):
    """The prefixes of our ship styles, then the default one; fourteen in all."""
    out = []
    folder = os.path.join(data, "ShipStyles")
    for name in sorted(os.listdir(folder)):
        if name.lower().endswith(".xml"):
            root = ElementTree.parse(os.path.join(folder, name)).getroot()
            for prefix in root.iter("Prefix"):
                text = (prefix.text or "").strip()
                if text and text not in out:
                    out.append(text)
    out.append(DEFAULT_PREFIX)
    return out


def components(data):
    """Every component definition of XR2Types.xml and XR2Ships.xml: name -> (class, Model)."""
    out = {}
    for file in ("XR2Types.xml", "XR2Ships.xml"):
        root = ElementTree.parse(os.path.join(data, file)).getroot()
        for element in root:
            name = element.get("Name")
            if not name:
                continue
            model = (element.findtext("Model") or "").strip()
            out[name] = (COMPONENT_CLASSES.get(element.tag, 0), model)
    return out


def component_models(data):
    """The component models we make: (Model, class, element, weapon or defence class) for every
    definition of XR2Types.xml that is neither a hull, a design nor a template, in file order."""
    out = []
    root = ElementTree.parse(os.path.join(data, "XR2Types.xml")).getroot()
    for element in root:
        model = (element.findtext("Model") or "").strip()
        cls = COMPONENT_CLASSES.get(element.tag, 0)
        if element.get("Name") and model and cls not in (6, 7, 8):
            out.append((model, cls, element.tag, (element.findtext("Class") or "").strip()))
    return out


def designs(data, templates_file):
    """(element, name, Model, [component names]) of the designs of XR2Ships.xml, then of the
    templates, in file order."""
    out = []
    for path, tag in ((os.path.join(data, "XR2Ships.xml"), "Ship"), (templates_file, "ShipTemplate")):
        root = ElementTree.parse(path).getroot()
        for element in root.iter(tag):
            model = (element.findtext("Model") or "").strip()
            names = [(c.text or "").strip() for c in element.findall("Component")]
            out.append((tag, element.get("Name"), model, names))
    return out


def hull_table():
    return {model: dict(length=length, W=w, P=p, E=e, shape=shape) for model, length, w, p, e, shape in HULLS}


# Mining bases stand on their asteroid field at 0.175 of their model's size, so their stations are
# made this long (and longer for each later stage, the Model's last digit), without hardpoints.
MINING_BASE_LENGTH = 120.0
MINING_BASE_STAGE_GROWTH = 20.0


def mining_base_models(data):
    """The Models of the mining base modules of AsteroidFieldMiningBaseModules.xml, each once, in
    file order, with their hull rows."""
    out = {}
    root = ElementTree.parse(os.path.join(data, "AsteroidFieldMiningBaseModules.xml")).getroot()
    for element in root.iter("MiningBaseModule"):
        model = (element.findtext("Model") or "").strip()
        if model and model not in out:
            stage = int(model[-1]) if model[-1].isdigit() else 0
            out[model] = dict(length=MINING_BASE_LENGTH + MINING_BASE_STAGE_GROWTH * stage, W=0, P=0, E=0,
                              shape="station")
    return out
