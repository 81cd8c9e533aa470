"""Makes every model, ship configuration and effect of the content from the model table: the map
bodies, battle effects and weapon effects, 13 hulls in 14 style prefixes, the component models, the
hardpoint entries of every ".shipcfg" file (placed as the ship graphic places a design's
components on free hardpoints), and the effect files. Python's standard library only."""
import math
import os

from . import shapes
from . import table
from .xwriter import Animation, Frame, Mesh, x_bytes

EFFECT_FOLDER = "Gfx/fx"
EFFECTS = ["star.fx", "planet.fx", "ring.fx", "satellite.fx", "resource.fx", "asteroid.fx", "shockwave.fx", "ship.fx",
           "shipTnL.fx"]
CONFIG_VERSION = 26

# -- helpers --------------------------------------------------------------------------------------


def _c(rgb, alpha=1.0):
    return (rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0, alpha)


def _spin(frame, seconds, axis=(0.0, 1.0, 0.0), name="Spin", ticks=4800):
    """An animation set that turns a frame once about the axis in the given time."""
    keys = [(int(seconds * ticks * k / 4), axis, 2 * math.pi * k / 4) for k in range(5)]
    return Animation(name, rotations={frame: keys})


def _hash(text):
    value = 2166136261
    for ch in text.encode("ascii"):
        value = ((value ^ ch) * 16777619) & 0xFFFFFFFF
    return value


# -- hulls ----------------------------------------------------------------------------------------


def hull_texture(prefix):
    return f"{prefix}_Hull.png"


def _profile(shape, length):
    half = length / 2
    r = length * 0.11
    if shape == "dart":
        points = [(-half, r * 0.7), (-half * 0.6, r), (0.0, r * 0.95), (half * 0.6, r * 0.55), (half, 0.02)]
    elif shape == "barge":
        points = [(-half, r * 1.1), (-half * 0.8, r * 1.3), (half * 0.6, r * 1.3), (half * 0.9, r * 0.8),
                  (half, r * 0.3)]
    elif shape == "capital":
        points = [(-half, r * 0.9), (-half * 0.7, r * 1.2), (-half * 0.2, r * 1.25), (half * 0.3, r * 1.0),
                  (half * 0.75, r * 0.6), (half, 0.05)]
    elif shape == "blade":
        points = [(-half, r * 0.5), (-half * 0.5, r * 1.1), (half * 0.2, r * 0.9), (half * 0.8, r * 0.35),
                  (half, 0.02)]
    elif shape == "station":
        points = [(-half * 0.3, r * 0.5), (-half * 0.2, r * 1.6), (half * 0.2, r * 1.6), (half * 0.3, r * 0.5)]
    elif shape == "beast":
        points = [(-half, 0.05), (-half * 0.7, r * 0.5), (-half * 0.2, r * 1.3), (half * 0.4, r * 1.2),
                  (half * 0.85, r * 0.7), (half, r * 0.3)]
    else:  # cruiser
        points = [(-half, r * 0.8), (-half * 0.7, r * 1.05), (0.0, r), (half * 0.55, r * 0.7), (half, 0.03)]
    return points


def _radius_at(profile, z):
    for (z0, r0), (z1, r1) in zip(profile, profile[1:]):
        if z0 <= z <= z1:
            return r0 + (r1 - r0) * (z - z0) / (z1 - z0) if z1 != z0 else r0
    return profile[-1][1]


def hull_model(model, prefix, row=None):
    """One hull: the body from its shape and the prefix's look, and the hardpoint frames (the row of
    the hull table unless one is given)."""
    row = row if row is not None else table.hull_table()[model]
    base, trim, sides, sweep, flat = table.STYLE_LOOKS[prefix]
    length, shape = row["length"], row["shape"]
    profile = _profile(shape, length)
    squash = (1.0, flat) if shape != "blade" else (1.7, flat * 0.45)
    body = shapes.lathe(profile, sides, squash, twist=math.pi / sides if sides % 2 == 0 else math.pi / 2)
    r = length * 0.11
    if shape in ("dart", "cruiser", "capital", "blade"):
        span = r * (2.6 if shape != "dart" else 2.0)
        chord = length * 0.28
        for side in (1, -1):
            w = shapes.wing(span, chord, chord * 0.45, chord * sweep, r * 0.16)
            body.add(w.moved((side * r * 0.7, -r * 0.1, -length * 0.12), (side, 1, 1)))
    if shape in ("capital", "barge"):
        for side in (1, -1):
            pod = shapes.cylinder(r * 0.45, length * 0.45, sides)
            body.add(pod.moved((side * r * 1.6, -r * 0.2, -length * 0.35)))
    if shape == "capital":
        body.add(shapes.box(r * 0.7, r * 1.2, length * 0.18, (0.0, r * 1.2, -length * 0.15)))
    if shape == "station":
        body.add(shapes.ring(length * 0.32, length * 0.42, 24))
        for k in range(4):
            angle = k * math.pi / 2
            spoke = shapes.box(length * 0.28, r * 0.3, r * 0.3)
            body.add(spoke.moved((0.0, 0.0, 0.0), yaw=angle).moved(
                (math.cos(angle) * length * 0.24, 0.0, -math.sin(angle) * length * 0.24)))
    if shape == "beast":
        body = shapes.sphere(1.0, 10, 14, (r * 1.3, r * flat, length * 0.5),
                             jitter=lambda i, j: 1.0 + 0.12 * math.sin(i * 1.7 + j * 2.3 + _hash(prefix) % 7))
        for side in (1, -1):
            body.add(shapes.cylinder(r * 0.2, length * 0.35, 5, taper=0.1).moved(
                (side * r * 0.8, -r * 0.2, length * 0.3), yaw=side * 0.5))

    children = []
    half = length / 2
    # Weapon hardpoints along the top and the flanks, front to back, alternating sides.
    count = row["W"]
    for k in range(count):
        z = half * 0.55 - (length * 0.85) * (k // 2) / max((count + 1) // 2, 1)
        angle = math.pi / 2 + (0.55 if k % 2 == 0 else -0.55) * (1 + (k // 2) % 3 * 0.35)
        rad = _radius_at(profile, z) if shape != "beast" else r * 1.1
        pos = (math.cos(angle) * rad * squash[0], math.sin(angle) * rad * squash[1] + r * 0.05, z)
        children.append(Frame(f"W{k + 1:02d}", pos))
    # Drive hardpoints round the stern.
    for k in range(row["P"]):
        angle = 2 * math.pi * k / row["P"] + math.pi / 4
        rad = _radius_at(profile, profile[0][0]) * 0.6
        children.append(Frame(f"P{k + 1:02d}", (math.cos(angle) * rad * squash[0], math.sin(angle) * rad * squash[1],
                                                profile[0][0] - 0.05)))
    # Engine glow points behind the stern; every name holds "E0", so no hardpoint list takes them.
    for k in range(row["E"]):
        x = 0.0 if row["E"] == 1 else (k - (row["E"] - 1) / 2) * r * 0.8
        name = "E0" if k == 0 else f"E0{k}"
        children.append(Frame(name, (x, 0.0, profile[0][0] - r * 0.3)))
    # The light and logo point on the spine.
    children.append(Frame("L0", (0.0, r * flat * 1.05, 0.0)))
    hull = Frame("Hull", mesh=body, texture=hull_texture(prefix), colour=(1.0, 1.0, 1.0, 1.0), children=children)
    return hull


# -- components -----------------------------------------------------------------------------------

COMPONENT_TEXTURES = {"Weapon": "Component_Weapon.png", "Defense": "Component_Defense.png",
                      "Drive": "Component_Drive.png", "Sensor": "Component_Sensor.png",
                      "LifeSupport": "Component_LifeSupport.png", "Module": "Component_Module.png",
                      "Fortitude": "Component_Fortitude.png", "Atlas": "Component_Atlas.png",
                      "Driver": "Component_Driver.png"}
DEFENSE_TEXTURES = {"A": "armor_texture.png", "S": "shield_texture.png", "PD": "point_texture.png"}


def component_model(model, cls, tag, weapon_class=""):
    """A component: one frame with its mesh; weapons have a gun origin leaf "G0" at the muzzle."""
    h = _hash(model)
    size = 0.5 + (h % 5) * 0.08
    texture = COMPONENT_TEXTURES.get(tag, "Component_Module.png")
    children = []
    if cls == 1:
        mesh = shapes.box(size, size * 0.5, size, (0.0, size * 0.25, 0.0))
        barrels = 2 if weapon_class == "G" else 1
        length = size * (2.2 if weapon_class == "B" else 1.4)
        for k in range(barrels):
            x = 0.0 if barrels == 1 else (k - 0.5) * size * 0.4
            radius = size * (0.12 if weapon_class != "M" else 0.22)
            mesh.add(shapes.cylinder(radius, length, 6, 0.8 if weapon_class == "B" else 1.0).moved(
                (x, size * 0.35, size * 0.2)))
        if weapon_class == "B":
            mesh.add(shapes.sphere(size * 0.2, 5, 8).moved((0.0, size * 0.35, size * 0.2 + length)))
        children.append(Frame("G0", (0.0, size * 0.35, size * 0.2 + length)))
    elif cls == 2:
        texture = DEFENSE_TEXTURES.get(weapon_class, texture)
        if weapon_class == "S":
            mesh = shapes.sphere(size * 0.6, 6, 10, (1.0, 0.6, 1.0))
        elif weapon_class == "PD":
            mesh = shapes.box(size * 0.5, size * 0.3, size * 0.5)
            mesh.add(shapes.cylinder(size * 0.06, size * 0.8, 5).moved((0.0, size * 0.2, 0.0)))
        else:
            mesh = shapes.box(size * 1.4, size * 0.15, size * 1.0)
    elif cls == 3:
        mesh = shapes.lathe([(-size * 1.2, size * 0.5), (-size * 0.6, size * 0.35), (0.0, size * 0.3),
                             (size * 0.3, size * 0.2)], 8)
    elif cls == 4:
        mesh = Mesh().add(shapes.cylinder(size * 0.08, size * 0.8, 5).moved((0.0, 0.0, -size * 0.4)))
        mesh.add(shapes.lathe([(0.0, 0.02), (size * 0.15, size * 0.35), (size * 0.25, size * 0.6)], 10, caps=False)
                 .moved((0.0, 0.0, size * 0.4)))
    elif cls == 5:
        mesh = shapes.cylinder(size * 0.35, size * 1.1, 8).moved((0.0, 0.0, -size * 0.55))
    else:
        mesh = shapes.box(size, size * 0.6, size * 1.3)
        mesh.add(shapes.box(size * 0.5, size * 0.3, size * 0.5, (0.0, size * 0.45, 0.0)))
    frame = Frame(model, mesh=mesh, texture=texture, children=children)
    return frame


# -- fixed models ---------------------------------------------------------------------------------


def _anomaly(index):
    h = _hash(f"Anomaly{index}")
    kind = index % 5
    if kind == 0:
        mesh = shapes.sphere(1.0, 8, 12, jitter=lambda i, j: 0.8 + 0.35 * ((i * 7 + j * 13 + h) % 5) / 4)
    elif kind == 1:
        mesh = shapes.lathe([(-1.2, 0.02), (0.0, 0.7), (1.2, 0.02)], 5 + index % 3)
    elif kind == 2:
        mesh = shapes.ring(0.6, 1.1, 20)
        mesh.add(shapes.sphere(0.4, 6, 8))
    elif kind == 3:
        mesh = shapes.box(0.9, 0.9, 0.9)
        mesh.add(shapes.box(0.5, 1.6, 0.5))
    else:
        mesh = shapes.sphere(0.7, 8, 12, (1.0, 0.5, 1.0))
        mesh.add(shapes.ring(0.9, 1.3, 20))
    size = table.ANOMALY_SCALE
    body = Frame("Body", mesh=mesh.moved(scale=(size, size, size)), texture="AnomalySurface.png")
    root = Frame(f"Anomaly{index:02d}", children=[body])
    return [root], [_spin("Body", 6.0 + index % 4)]


def _asteroid(index):
    h = _hash(f"Asteroid{index}")
    rock = shapes.sphere(1.0, 7, 10, (1.0, 0.75 + (h % 4) * 0.06, 0.9),
                         jitter=lambda i, j: 0.75 + 0.45 * (((i * 31 + j * 17 + h) * 2654435761) % 997) / 997)
    body = Frame("Rock", mesh=rock, texture="Asteroid.png",
                 children=[Frame("S01", (0.0, 1.2, 0.0)), Frame("S02", (0.0, -1.2, 0.0))])
    root = Frame(f"Asteroid{index}", children=[body, Frame("L0", (0.0, 0.0, 0.0))])
    return [root], [_spin("Rock", 10.0 + index * 2, (0.3, 0.9, 0.1))]


def _crystal(name, texture, sides=6):
    mesh = shapes.lathe([(-1.0, 0.01), (-0.3, 0.45), (0.5, 0.45), (1.2, 0.01)], sides)
    # stand the crystal upright: swap z into y
    mesh.verts = [(x, z, -y) for x, y, z in mesh.verts]
    mesh.normals = [(x, z, -y) for x, y, z in mesh.normals]
    for k in range(3):
        angle = 2 * math.pi * k / 3
        small = shapes.lathe([(-0.4, 0.01), (0.0, 0.18), (0.5, 0.01)], sides)
        small.verts = [(x + math.cos(angle) * 0.6, z - 0.4, -y + math.sin(angle) * 0.6) for x, y, z in small.verts]
        small.normals = [(x, z, -y) for x, y, z in small.normals]
        mesh.add(small)
    return Frame(name, mesh=mesh, texture=texture)


def fixed_models():
    """(file, bytes) of every fixed model."""
    out = []
    m = table.MODEL_FOLDER

    def put(name, roots, animations=()):
        out.append((name, x_bytes(roots, animations)))

    put(f"{m}/sphere.x", [Frame("Sphere", mesh=shapes.sphere(1.0, 24, 32))])
    put(f"{m}/hardpoint.x", [Frame("Hardpoint", mesh=shapes.sphere(0.25, 6, 8), colour=(1.0, 0.8, 0.2, 1.0))])
    flag = shapes.box(0.08, 2.0, 0.08, (0.0, 1.0, 0.0))
    flag.add(shapes.box(0.8, 0.5, 0.04, (0.44, 1.7, 0.0)))
    put(f"{m}/rallypticon.x", [Frame("RallyPoint", children=[
        Frame("Pole", mesh=flag, texture="rallypticon.png"),
        Frame("Halo", mesh=shapes.ring(0.5, 0.7, 20), texture="rallypticon.png")])], [_spin("Halo", 4.0)])
    aura = _crystal("Crystal", "AscensionAura.png")
    aura.emissive = (0.0, 1.0, 0.95686)
    bob = Animation("Turn", rotations={"Crystal": _spin("Crystal", 12.0).rotations["Crystal"]},
                    positions={"Aura": [(0, (0.0, 0.0, 0.0)), (24000, (0.0, 0.3, 0.0)), (48000, (0.0, 0.0, 0.0))]})
    put(f"{m}/AscensionAura.X", [Frame("Aura", children=[aura])], [bob])
    for index in range(table.ANOMALY_COUNT):
        put(f"{m}/Anomaly{index:02d}.X", *_anomaly(index))
    for index in range(table.ASTEROID_COUNT):
        put(f"{m}/Asteroid_{index}.x", *_asteroid(index))
    for kind in table.RESOURCE_KINDS:
        crystal = _crystal("Crystal", f"Resource_{kind}.png", 5)
        put(f"{m}/Resource_{kind}.X", [Frame("Resource", children=[crystal])], [_spin("Crystal", 8.0)])
    shock = [Frame("Shockwave", mesh=shapes.ring(0.7, 1.0, 24), texture="shockwave.png")]
    put(f"{m}/shockwave01.X", shock)
    put("Gfx/explosions/shockwave01.X", shock)
    beam = shapes.cylinder(0.05, 1.0, 8)
    beam.add(shapes.cylinder(0.12, 1.0, 8))
    put(f"{m}/TS_Beam.X", [Frame("Beam", mesh=beam, texture="TS_Beam.png", emissive=(1.0, 0.4, 0.2))])
    # The terror star's strike is drawn as a weapon's fire, which loads its model from the weapons folder.
    put(f"{table.WEAPON_FOLDER}/TS_Beam.X",
        [Frame("Beam", mesh=beam, texture="TS_Beam.png", emissive=(1.0, 0.4, 0.2))])
    put(f"{m}/Defense_Sphere.x", [Frame("Sphere", mesh=shapes.sphere(1.0, 12, 16), texture="shield_texture.png")])
    put(f"{m}/Miniballs.x", [Frame("Sphere", mesh=shapes.sphere(0.5, 6, 8), texture="exp_01.png")])
    # The battles' defence sphere, lit by its hits, in the weapons folder where the battles look.
    put(f"{table.WEAPON_FOLDER}/Defense_Sphere.x",
        [Frame("Sphere", mesh=shapes.sphere(1.0, 12, 16), texture="shield_texture.png")])
    # The default shot of the battles: three balls that fly along the fire's path, x = 0 (the
    # weapon) to x = 100 (the target), in the 30 frames (one second) of a shot.
    balls = []
    flights = {}
    for k in range(3):
        name = f"Ball{k}"
        side = (k - 1) * 3.0
        balls.append(Frame(name, offset=(0.0, 0.0, side), mesh=shapes.sphere(1.5, 6, 8), texture="Miniball.png",
                           emissive=(1.0, 0.8, 0.4)))
        start = 480 * k
        flights[name] = [(0, (0.0, 0.0, side)), (start, (0.0, 0.0, side)), (start + 3840, (100.0, 0.0, side)),
                         (4800, (100.0, 0.0, side))]
    put(f"{table.WEAPON_FOLDER}/Miniballs.x", [Frame("Shot", children=balls)], [Animation("Fly", positions=flights)])
    for index in range(2):
        points = []
        for k in range(9):
            wobble = ((k * 37 + index * 11) % 7 - 3) * 0.08
            points.append((wobble, ((k * 53 + index * 5) % 5 - 2) * 0.05, k / 8.0))
        bolt = shapes.strip(points, 0.12)
        put(f"{table.WEAPON_FOLDER}/elec_dmg_{index}.x", [Frame("Bolt", mesh=bolt, texture="elec_dmg.png",
                                                               emissive=(0.5, 0.7, 1.0))])
    return out


# -- ship configurations --------------------------------------------------------------------------


def place(hull_frame, parts):
    """Places a design's parts [(component, class, model file)] on the hull's free hardpoints as
    the ship graphic does: weapons (class 1) on the first free W by name, drives (class 3) on the
    first free P, every other class on the last free W. Answers [(hardpoint, model file,
    component)]; raises ValueError when a part finds no hardpoint of its kind."""
    free = list(hull_frame.leaves_without_mesh())
    out = []
    for component, cls, model_file in parts:
        letter = "P" if cls == 3 else "W"
        candidates = sorted(n for n in free if n.startswith(letter))
        if not candidates:
            raise ValueError(f"{hull_frame.name}: no free {letter} hardpoint for {component}")
        chosen = candidates[-1] if cls not in (1, 3) else candidates[0]
        free.remove(chosen)
        out.append((chosen, model_file, component))
    return out


def design_parts(component_names, comps, model_names):
    """The hull Model and the parts of a design: as the ship graphic assembles them, the hull is
    the class-6 entry, designs and templates (classes 7, 8) are skipped, and every part after the
    first non-hull one takes the default prefix; parts without a model file are skipped."""
    hull = None
    parts = []
    for name in component_names:
        cls, model = comps[name]
        if cls == 6:
            hull = model
            continue
        if cls in (7, 8):
            continue
        if model not in model_names:
            continue
        parts.append((name, cls, f"{table.DEFAULT_PREFIX}_{model}.x"))
    return hull, parts


def shipcfg_text(hull_file, placements):
    lines = ["[HULL]", f"Version={CONFIG_VERSION}", f"BASE_HULL={hull_file}"]
    # The writer visits the placements in the order of their hardpoint paths.
    for hardpoint, model_file, component in sorted(placements):
        lines.append(f"{hardpoint}={model_file}")
        for key, value in (("Scale", 1.0), ("Yaw", 0.0), ("Pitch", 0.0), ("Roll", 0.0), ("AnimationType", 0.0),
                           ("AnimationSpeed", 0.0)):
            lines.append(f"{hardpoint}_{key}={value:f}")
        lines.append(f"{hardpoint}_Component={component}")
    return ("\r\n".join(lines) + "\r\n").encode("cp1252")


def ship_configs(content):
    """(file, bytes) of every ".shipcfg": each prefix x each design Model in Data/ShipCfg, each
    prefix x each template Model in Data/ShipTemplates, and the map editor's numbered styles
    ("S1".."S13") x each Model in Data/ShipCfg."""
    data = os.path.join(content, "Data", "English")
    templates = os.path.join(content, "Data", "ShipTemplates", "DefaultTemplates.xml")
    comps = table.components(data)
    model_names = {row[0] for row in table.component_models(data)}
    prefixes = table.style_prefixes(data)
    hulls_by_prefix = {}
    out = []
    seen = set()
    for tag, _, model, names in table.designs(data, templates):
        folders = ["ShipCfg"] if tag == "Ship" else ["ShipCfg", "ShipTemplates"]
        hull, parts = design_parts(names, comps, model_names)
        if hull is None:
            raise ValueError(f"design {model} names no hull")
        for prefix in prefixes:
            key = (prefix, hull)
            if key not in hulls_by_prefix:
                hulls_by_prefix[key] = hull_model(hull, prefix)
            placements = place(hulls_by_prefix[key], parts)
            text = shipcfg_text(f"{prefix}_{hull}.x", placements)
            for folder in folders:
                name = f"Data/{folder}/{prefix}_{model}.shipcfg"
                if name in seen:
                    continue  # a later template of the same Model keeps the first one's file
                seen.add(name)
                out.append((name, text))
    # The map editor names a ship style by its number, "S<n>_<model>.shipcfg" for the n-th style
    # (1 to 13, in the order of the style prefixes): the same file as that style's own.
    for number, prefix in enumerate(prefixes[:-1], start=1):
        own = f"Data/ShipCfg/{prefix}_"
        for name, text in [(n, t) for n, t in out if n.startswith(own)]:
            out.append((f"Data/ShipCfg/S{number}_{name[len(own):]}", text))
    # Mining bases: the plain style's station of each module Model, nothing on it.
    for model in table.mining_base_models(data):
        out.append((f"Data/ShipCfg/{table.DEFAULT_PREFIX}_{model}.shipcfg",
                    shipcfg_text(f"{table.DEFAULT_PREFIX}_{model}.x", [])))
    return out


# -- everything -----------------------------------------------------------------------------------


def model_files(content):
    """(file, bytes) of every model: fixed models, hulls for every prefix, component models."""
    data = os.path.join(content, "Data", "English")
    out = fixed_models()
    for prefix in table.style_prefixes(data):
        for model, *_ in table.HULLS:
            out.append((f"{table.MODEL_FOLDER}/{prefix}_{model}.x", x_bytes([hull_model(model, prefix)])))
    for model, cls, tag, weapon_class in component_rows(data):
        frame = component_model(model, cls, tag, weapon_class)
        out.append((f"{table.MODEL_FOLDER}/{table.DEFAULT_PREFIX}_{model}.x", x_bytes([frame])))
    for model, row in table.mining_base_models(data).items():
        hull = hull_model(model, table.DEFAULT_PREFIX, row)
        out.append((f"{table.MODEL_FOLDER}/{table.DEFAULT_PREFIX}_{model}.x", x_bytes([hull])))
    return out


def component_rows(data):
    return table.component_models(data)


def effect_files():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "effects")
    out = []
    for name in EFFECTS:
        with open(os.path.join(folder, name), "rb") as source:
            out.append((f"{EFFECT_FOLDER}/{name}", source.read()))
    return out


def all_files(content):
    return model_files(content) + ship_configs(content) + effect_files()
