"""The name table of the content's own pictures: every picture below Gfx/ that the game loads by
name, with its size, family, colours and frames. Fixed names are listed here; names that our rule
data gives (improvement icons, race portraits, star textures, ...) are read from Data/English, so
a record added there gets its picture on the next build. Pictures inside layout packages are
listed by their layout tables instead."""
import os
import xml.etree.ElementTree as ElementTree
import zlib

from models import generate as models
from models import table as models_table
from pictures import ACCENT, BAD, GOOD, WARNING, Picture

# Cursor strips of the drawn cursor: (file, shape, frames, hot spot x, hot spot y).
CURSORS = [
    ("Arrow.png", "arrow", 1, 1, 1),
    ("Place_Agent.png", "place", 4, 16, 30),
    ("Remove_Agent.png", "remove", 4, 16, 30),
    ("LaunchPt.png", "launch", 4, 16, 16),
    ("Cross.png", "cross", 4, 16, 16),
    ("Move_Asteroid.png", "move", 4, 16, 16),
]
CURSOR_FOLDER = "Gfx/Cursors/Default"

# Map icons of ship and base kinds, each at 16, 32 and 48 pixels: (kind, symbol).
SHIP_KINDS = [
    ("Transport", "square"), ("Survey", "eye"), ("Starbase", "hexagon"), ("Starbase_Terror", "spike"),
    ("Starbase_So", "crown"), ("Starbase_Res", "gear"), ("Starbase_Mine", "bars"), ("Starbase_Mill", "shield"),
    ("SporeShip", "leaf"), ("SpaceTruck", "square"), ("Scout", "chevron"), ("Monster", "star"),
    ("Fighter", "triangle"), ("Defender", "shield"), ("Construct", "gear"), ("Colony", "drop"),
    ("Cargo", "bars"), ("Capital", "diamond"), ("Ascention_Base", "crystal"),
]
# Map markers and icons: (name, size, symbol, colour).
MAP_ICONS = [
    ("Planet_L1_16", 16, "circle", BAD), ("Planet_L2_16", 16, "circle", WARNING),
    ("Planet_L3_16", 16, "circle", 0xC8D060), ("Planet_L4_16", 16, "circle", GOOD),
    ("Planet_L5_16", 16, "circle", ACCENT), ("Resource_16", 16, "drop", WARNING),
    ("AsteroidField_16", 16, "rocks", 0xD8CCB8), ("Ascention_Overlay_16", 16, "crystal", 0xE0A0FF),
    ("Anomaly_16", 16, "star", 0xC080FF), ("SmallGreen", 8, "circle", GOOD), ("SmallRed", 8, "circle", BAD),
    ("SmallYellow", 8, "circle", WARNING),
    # A planet's icon while the map is zoomed out, drawn white and tinted by the map.
    ("ZoomIcon_Planet_Defended", 32, "shield", 0xFFFFFF), ("ZoomIcon_Planet_Occupied", 32, "circle", 0xFFFFFF),
    ("ZoomIcon_Planet_Empty", 32, "ring", 0xFFFFFF),
    # A rally point's and a ship destination's icons on the zoomed-out map, tinted by the map.
    ("RallyPoint_16", 16, "triangle", 0xFFFFFF), ("Destination_16", 16, "cross", 0xFFFFFF),
]
# The galaxy map view's own pictures: the selection marker, the launch points and their direction
# preview, the destination cursor (a strip of 30 frames of 64 x 64) and the trade route ribbon:
# (name, size, family, colour, options).
MAP_VIEW_PICTURES = [
    ("Gfx/selected.dds", (128, 128), "overlay", ACCENT, {"alpha": 0.12}),
    ("Gfx/LaunchPoints.png", (192, 192), "overlay", GOOD, {"alpha": 0.18, "hatch": True}),
    ("Gfx/LaunchPointPreviewS.png", (64, 64), "icon", 0xFFFFFF, {"symbol": "chevron"}),
    ("Gfx/LaunchPointPreviewSW.png", (64, 64), "icon", 0xFFFFFF, {"symbol": "triangle"}),
    ("Gfx/destinationCursor.png", (64 * 30, 64), "icon", ACCENT, {"symbol": "ring", "frames": 30}),
    ("Gfx/models/traderoute.png", (32, 32), "pattern", (255, 255, 255), {"kind": "stripes"}),
    # The planet surface window's tile cursor.
    ("Gfx/Terrain/MapOverlay_Cursor.png", (64, 64), "overlay", ACCENT, {"alpha": 0.12}),
    # The mining base panel's warnings: a base in a foreign zone of control, and once it was warned
    # (the red one is the planet markers' RevoltWarning).
    ("Gfx/Revolt_Yellow.png", (24, 24), "icon", WARNING, {"symbol": "spike"}),
]
# A planet's status markers beside its sphere when the map is zoomed in (the wrapper's folder is
# Gfx), their far dots where the tiny overlays do not serve, and the environment markers in the
# colours of the current player's ability (green comes with the research screens' pictures):
# (name, size, symbol, colour).
PLANET_MARKERS = [
    ("Gfx/PlanetStarport_Building.png", 32, "gear", GOOD), ("Gfx/PlanetStarport_Idle.png", 32, "gear", WARNING),
    ("Gfx/HomeworldCapital.png", 32, "crown", 0xF2C14E), ("Gfx/RevoltWarning.png", 32, "bolt", BAD),
    ("Gfx/LowMorale.png", 32, "drop", WARNING), ("Gfx/PlanetDefended.png", 32, "shield", ACCENT),
    ("Gfx/ProductionCapital.png", 32, "bars", GOOD), ("Gfx/Overlay_Social_Notbuilding.png", 32, "bars", BAD),
    ("Gfx/Overlays/Low_Moral.png", 16, "drop", WARNING), ("Gfx/Overlays/No_Production.png", 16, "bars", BAD),
    # Ships: several on one tile, a refit under way, an asteroid field being improved.
    ("Gfx/Overlays/StackedShips.png", 32, "bars", 0xFFFFFF), ("Gfx/ShipUpgradeIcon.png", 32, "gear", ACCENT),
    ("Gfx/ShipImproveAsteroidFieldIcon.png", 32, "spike", WARNING),
] + [(f"Gfx/Overlays/{name}_{tone}.png", 32, symbol, colour) for name, symbol in
     (("Gravity", "arrow"), ("Aquatic", "drop"), ("Toxic", "spike"), ("Barren", "square"), ("Radioactive", "bolt"))
     for tone, colour in (("Red", BAD), ("Yellow", WARNING))]
TINY_OVERLAYS = ["Tiny_Agent_Overlay", "Tiny_Capital_Overlay", "Tiny_Defended_Overlay", "Tiny_Revolt_Overlay",
                 "Tiny_Soc_Overlay", "Tiny_Staport_Not_Building_Overlay", "Tiny_Staport_Overlay"]
INFO_ICONS = ["Trade_Money", "Trade_Planets", "Trade_Ships", "Trade_Tech", "Trade_Trade", "Trade_Treaties"]
IMPROVEMENT_STATS = ["Defense", "Diplomacy", "Economics", "Espionage", "FoodProduction", "Generic", "HitPoints",
                     "Influence", "Logistics", "Loyalty", "Maintenance", "Manufacturing", "MilitaryProd",
                     "Miniaturization", "Morale", "PopulationGrowth", "Range", "Repair", "Research", "Resistance",
                     "Sensors", "ShipSpeedBonus", "SocialProd", "Soldiering", "StarshipQuality", "Time"]

DISTRICT_BONUSES = [("Artifacts", "star", 0xD8B060), ("FertileSoil", "leaf", GOOD), ("ForerunnerArtifacts",
                    "crown", 0xE0A0FF), ("ForerunnerLibrary", "bars", 0xA0C0FF), ("ForerunnerMine", "gear", 0xC0A080),
                    ("MineralDeposits", "diamond", 0xB0B8C8), ("MysticSpring", "drop", ACCENT), ("RareElements",
                    "hexagon", 0xF080C0), ("Ruins", "square", 0xA09080), ("SplendidSoil", "leaf", 0x9FE070)]
PLANET_KINDS = {"Barren": (0x6A6058, 0xA89A88), "HighGravity": (0x504A60, 0x8C80A0), "Oceanic": (0x1C4A8C, 0x5AA05A),
                "QualGood": (0x2A5A9A, 0x6AAA5A), "QualGreat": (0x2A6AAA, 0x7ACA6A), "QualMed": (0x3A5A7A, 0x8A9A5A),
                "QualPoor": (0x4A4A5A, 0x9A8A6A), "Radioactive": (0x3A4A2A, 0xB8D040), "Toxic": (0x4A5A2A, 0xA0A040)}
BAND_COLOURS = [(0x8A6A4A, 0xD8B888), (0x4A5A8A, 0xA8B8E8), (0x6A4A6A, 0xD0A8C8), (0x5A6A4A, 0xC8D0A0),
                (0x8A4A3A, 0xE8B090), (0x3A6A6A, 0x98D8D0), (0x6A6A6A, 0xD8D8D8), (0x7A5A2A, 0xF0C868)]
TERRAINS = {"Desert": (0xC8A060, 0xE8D0A0), "Foothills": (0x6A7A4A, 0xA89878), "Jungle": (0x2A6A2A, 0x70B040),
            "Mountain": (0x6A6A70, 0xC8C8D0), "Prairie": (0x8AA04A, 0xD8D070), "Swamp": (0x3A5A3A, 0x708850),
            "Tundra": (0xA8B8C0, 0xE8F0F8), "Wasteland": (0x6A5A4A, 0x9A7A5A), "Water": (0x1A4A8A, 0x60A0D0)}
# The alignment variants of the races' message portrait (a race without its own "RobotImage" has
# "gfx\\Message_Alien"; a civilization's alignment picks "<base>Evil", "<base>Neutral" or "<base>Good"):
# the neutral picture's figure in a warmer or colder light.
PORTRAIT_BANDS = [("Gfx/Message_Alien", {"Good": 0x5F9FD0, "Evil": 0xB8503C})]
# Pictures of the messages and prompts: (name, family, colour, symbol).
MESSAGE_PICTURES = [
    ("Gfx/Message_RobotNeutral.png", "portrait", 0x7A8CA0, None),
    ("Gfx/Message_AlienNeutral.png", "portrait", 0x5FA070, None),
    ("Gfx/DavudiVizuzid_small.png", "portrait", 0xC08A48, None),
    ("Gfx/UnitedPlayets_small.png", "emblem", 0x48C6FF, None),
    ("Gfx/Star05.png", "star", 0xFFE890, None),
    ("Gfx/Event_spy.png", "icon", 0xF2C14E, "eye"),
    ("Gfx/Conquered.png", "icon", 0xE5534B, "crown"),
    # The random events' and reports' pictures.
    ("Gfx/Breakthrough01.png", "icon", 0x48C6FF, "bolt"),
    ("Gfx/Event_Blasted_Planet.png", "icon", 0xE5534B, "spike"),
    ("Gfx/Juggernaut01.png", "icon", 0xE5534B, "shield"),
    ("Gfx/Ship_found.png", "icon", 0x5FD068, "arrow"),
    ("Gfx/TestFreeShip.png", "icon", 0x5FD068, "chevron"),
    ("Gfx/a_strike_force.png", "icon", 0xE5534B, "chevron"),
    ("Gfx/colonyship_attack.png", "icon", 0xE5534B, "cross"),
    ("Gfx/event_anitgov01.png", "icon", 0xF2C14E, "wave"),
    ("Gfx/event_food01.png", "icon", 0x5FD068, "leaf"),
    ("Gfx/event_pods.png", "icon", 0x9FB2C8, "circle"),
    ("Gfx/event_wormhole.png", "icon", 0xB58CFF, "ring"),
    ("Gfx/future_city.png", "icon", 0x48C6FF, "hexagon"),
    ("Gfx/intel.png", "icon", 0xF2C14E, "eye"),
    ("Gfx/TradeRouteEstablished.png", "icon", 0xF2C14E, "diamond"),
]
MESSAGE_PICTURE_SIZE = 96
# Starbase thumbnails of the prompts, "Gfx/Thumbnails/S0_<kind><stage>.png" for stages 1-4:
# (kind, symbol, colour).
STARBASE_THUMBNAILS = [("MilitaryStarbase", "shield", 0xE5534B), ("EconomyStarbase", "bars", 0xF2C14E),
                       ("CultureStarbase", "star", 0x48C6FF), ("ResourceStarbase", "gear", 0x5FD068),
                       ("TerrorStar", "spike", 0xE5534B), ("AscensionStarbase", "crown", 0xE6EDF5)]
STARBASE_STAGES = 4

STAR_COLOURS = {"Red": 0xFF7050, "Orange": 0xFFA850, "Yellow": 0xFFE890, "White": 0xF0F4FF, "Blue": 0x90B8FF,
                "Golden": 0xFFD060, "Crimson": 0xE04040}


# The galaxy setup page's icons: (file stem, symbol, first number, last number); one picture per
# choice of its spinner, and "Random_1" for a random choice.
SETUP_ICONS = [("Density", "star", 1, 3), ("Anomaly", "spike", 1, 5), ("Habitable", "leaf", 1, 5),
               ("Tech", "gear", 1, 5), ("Stars", "star", 1, 5), ("Planets", "drop", 1, 5),
               ("AsteroidFields", "diamond", 1, 5), ("MinorRaces", "shield", 0, 8)]

OFFSHOOT_PORTRAITS = [("Minor_Human_Offshoot", 0xC09070), ("Minor_Dividez_Offshoot", 0x70A0C0),
                      ("Minor_Vodadoda_Offshoot", 0x80B060), ("Minor_Zeriru_Offshoot", 0xB070B0),
                      ("Minor_Zuzeza_Offshoot", 0xC0B050), ("RaceImage51", 0x7080C0), ("Minor_Vodo_Offshoot", 0x60B0A0),
                      ("Minor_Vorev_Offshoot", 0xC06050), ("Minor_Redivo_Offshoot", 0xA0A0A0),
                      ("Minor_Ravavuz_Offshoot", 0x9070D0)]


def setup_icons():
    out = [Picture("Gfx/InfoIcons/Random_1.png", (32, 32), "icon", colours=[ACCENT], symbol="eye"),
           Picture("Gfx/SaveGameIcon.png", (32, 32), "icon", colours=[ACCENT], symbol="disk"),
           Picture("Gfx/Race/race_custom.png", (128, 128), "portrait", colours=[(0x9F, 0xB2, 0xC8)]),
           # The race designer's own choices: the default logo and three portraits of a race of
           # one's own, each with the trade screen's twin.
           Picture("Gfx/Race/RaceLogo_default.png", (64, 64), "logo", colours=[(0x9F, 0xB2, 0xC8)]),
           # The ship style designer's preview ground, tinted with the interface colour.
           Picture("Gfx/Grid_Backgorund.png", (512, 256), "tinted_grid"),
           *[Picture(f"Gfx/Race/Race_Custom{n:02d}{twin}.png", (128, 128), "portrait", colours=[colour])
             for n, colour in ((1, (0xC0, 0x70, 0x30)), (2, (0x40, 0xA0, 0x70)), (3, (0x90, 0x50, 0xC0)))
             for twin in ("", "_Trade")],
           Picture("Gfx/Anomaly_Data8.png", (96, 96), "icon", colours=[0xC080FF], symbol="star")]
    # The portraits of the minor races that break away from a major one.
    for stem, colour in OFFSHOOT_PORTRAITS:
        out.append(Picture(f"Gfx/Race/{stem}.png", (128, 128), "portrait", colours=[colour]))
    for stem, symbol, first, last in SETUP_ICONS:
        for number in range(first, last + 1):
            # Brighter for more: the level of the choice reads at a glance.
            level = (number - first + 1) / (last - first + 1)
            colour = (int(0x48 * level) << 16) | (int(0xC6 * (0.5 + level / 2)) << 8) | 0xFF
            out.append(Picture(f"Gfx/InfoIcons/{stem}_{number}.png", (32, 32), "icon", colours=[colour],
                               symbol=symbol))
    return out


# The research screens' pictures (sides of powers of two, as textures load): the chart's entries and icon row, the ethics badges, the planet
# environment icons of abilities 31-35, and a thumbnail per technology category.
TECH_CATEGORIES = [("Weapons", "spike"), ("Propulsion", "arrow"), ("Culture", "crown"), ("Defenses", "shield"),
                   ("Biology", "leaf"), ("Industry", "gear"), ("Logistics", "hexagon"), ("Computing", "eye"),
                   ("RaceSpecific", "star")]
ENVIRONMENTS = [("Gravity", "arrow"), ("Aquatic", "drop"), ("Toxic", "spike"), ("Barren", "square"),
                ("Radioactive", "bolt")]
ETHICS = [("Good", "star", GOOD), ("Neutral", "circle", 0xE6EDF5), ("Evil", "spike", BAD)]


def research_pictures():
    out = [Picture("Gfx/TechGrid.png", (256, 256), "grid_tile")]
    for prefix, selected in (("", False), ("_", True)):
        out.append(Picture(f"Gfx/Overlays/{prefix}TechTreeEntry.png", (256, 64), "tech_entry", selected=selected))
        out.append(Picture(f"Gfx/Overlays/{prefix}TechTreeEntryDone.png", (256, 64), "tech_entry", done=True,
                           selected=selected))
    out.append(Picture("Gfx/Overlays/TechTreeEntry_Tickline.png", (4, 64), "tech_frame", kind="tick"))
    for name, size, kind in (("TechTreeMiniIcon", (1, 20), "strip"), ("TechTreeMiniIcon_LeftBraket", (14, 20), "left"),
                             ("TechTreeMiniIcon_RightBrake", (14, 20), "right"),
                             ("TechTreeMiniIcon_Ellipsis", (20, 20), "ellipsis")):
        out.append(Picture(f"Gfx/Overlays/{name}.png", size, "tech_frame", kind=kind))
    for name, symbol, colour in ETHICS:
        out.append(Picture(f"Gfx/Ethics/Ethic_{name}_Tiny.png", (16, 16), "icon", colours=[colour], symbol=symbol))
    # The environments' green icons; their yellow and red ones are among the planet markers.
    for name, symbol in ENVIRONMENTS:
        out.append(Picture(f"Gfx/Overlays/{name}_Green.png", (32, 32), "icon", colours=[GOOD], symbol=symbol))
    out.append(Picture("Gfx/Overlays/AsteroidField_32.png", (32, 32), "icon", colours=[TEXT_ICON], symbol="rocks"))
    for name, symbol in TECH_CATEGORIES:
        out.append(Picture(f"Gfx/Thumbnails/tech_{name}.png", (64, 64), "icon", colours=[ACCENT], symbol=symbol))
    return out


def fixed_pictures():
    """Pictures with fixed names: front end, cursors, map overlays, planet pictures and bonuses."""
    out = [
        Picture("Gfx/TitleBack.png", (1024, 768), "backdrop"),
        Picture("Gfx/Logo.png", (256, 256), "emblem"),
        # The program's icon: the game's window and the editors' frames and About boxes.
        Picture("Gfx/ProgramIcon.png", (48, 48), "emblem", ground=True),
        Picture("Gfx/BusyPleaseWait.png", (256, 32), "busy_strip", frames=8),
        # The pulsing glow over the main screen's End Turn button.
        Picture("Gfx/models/Turn_Glow.png", (128, 40), "halo", colours=[ACCENT]),
        # The news studio behind the research headline.
        Picture("Gfx/NewsRobotBG00.png", (1024, 768), "backdrop"),
        # The credits' slide show.
        Picture("Gfx/Loading/Loading01.png", (512, 384), "backdrop"),
        Picture("Gfx/Loading/Loading02.png", (512, 384), "backdrop"),
        Picture("Gfx/Loading/Loading03.png", (512, 384), "backdrop"),
        # The campaigns' loading pictures when their file names none; the first is also the shipped
        # tournament's icon in the tournament screen's row.
        Picture("Gfx/Loading/Campaign_01.png", (512, 384), "backdrop"),
        Picture("Gfx/Loading/Escape.png", (512, 384), "backdrop"),
        # The ranking screen's pictures for a character without a portrait or an empire.
        Picture("Gfx/Larkmoor/NoPortrait.png", (96, 96), "portrait"),
        Picture("Gfx/Larkmoor/NoEmpire.png", (96, 96), "emblem"),
    ]
    for name, shape, frames, _, _ in CURSORS:
        out.append(Picture(f"{CURSOR_FOLDER}/{name}", (32 * frames, 32), "cursor", frames=frames, shape=shape))
    for kind, symbol in SHIP_KINDS:
        for size in (16, 32, 48):
            out.append(Picture(f"Gfx/Overlays/{kind}_{size}.png", (size, size), "icon", colours=[TEXT_ICON],
                               symbol=symbol))
    for name, size, symbol, colour in MAP_ICONS:
        out.append(Picture(f"Gfx/Overlays/{name}.png", (size, size), "icon", colours=[colour], symbol=symbol))
    for name, size, family, colour, options in MAP_VIEW_PICTURES:
        out.append(Picture(name, size, family, colours=[colour], **options))
    for name in TINY_OVERLAYS:
        out.append(Picture(f"Gfx/Overlays/{name}.png", (16, 16), "icon", colours=[WARNING]))
    for name, size, symbol, colour in PLANET_MARKERS:
        out.append(Picture(name, (size, size), "icon", colours=[colour], symbol=symbol))
    for name in INFO_ICONS:
        out.append(Picture(f"Gfx/InfoIcons/{name}.png", (32, 32), "icon", colours=[ACCENT]))
    out += setup_icons()
    for name in IMPROVEMENT_STATS:
        out.append(Picture(f"Gfx/Improvements/ImpStat_{name}.png", (16, 16), "icon", colours=[ACCENT]))
    out.append(Picture("Gfx/Improvements/Planet_Spy_Overlay_Large.png", (64, 64), "overlay", colours=[BAD],
                       hatch=True))
    out.append(Picture("Gfx/PlanetBonuses/Building_Overlay.png", (64, 64), "overlay", colours=[WARNING], hatch=True))
    out.append(Picture("Gfx/PlanetBonuses/Upgrading_Overlay.png", (64, 64), "overlay", colours=[ACCENT], hatch=True))
    for name, symbol, colour in DISTRICT_BONUSES:
        out.append(Picture(f"Gfx/PlanetBonuses/DistrictBonus_{name}.png", (32, 32), "icon", colours=[colour],
                           symbol=symbol))
    for index, (a, b) in enumerate(BAND_COLOURS):
        out.append(Picture(f"Gfx/Planets/C{index:02d}.png", (256, 128), "planet", colours=[a, b], bands=5 + index))
    out += planet_class_pictures()
    for kind, (a, b) in PLANET_KINDS.items():
        for number in (1, 2):
            out.append(Picture(f"Gfx/Planets/Planet{kind}_{number:02d}.png", (256, 128), "planet", colours=[a, b],
                               sea=0.45 + 0.05 * number))
    sides = "NESW"
    for count in range(1, 5):
        for first in sides:
            start = sides.index(first)
            covered = "".join(sides[(start + i) % 4] for i in range(count))
            out.append(Picture(f"Gfx/Terrain/{count}Side{first}01.png", (64, 64), "blend_mask", sides=covered))
    for name, (a, b) in TERRAINS.items():
        out.append(Picture(f"Gfx/Terrain/{name}_Query.png", (128, 96), "scene", colours=[a, b]))
    out.append(Picture("Gfx/Terrain/GreenHighlight.png", (64, 64), "overlay", colours=[GOOD]))
    out += planet_screen_pictures()
    out += combat_screen_pictures()
    out += battle_pictures()
    out += message_pictures()
    out += research_pictures()
    out += empire_pictures()
    out += domestic_pictures()
    return out


# The colony screens' own pictures: the tile highlights of enhancement levels 1-3, the project
# kinds, and the military, social and research pictograph icons.
PLANET_SCREEN_PICTURES = [
    ("Gfx/Terrain/YellowHighlight.png", (64, 64), "overlay", WARNING, {}),
    ("Gfx/Terrain/OrangeHighlight.png", (64, 64), "overlay", 0xF08020, {}),
    ("Gfx/Terrain/RedHighlight.png", (64, 64), "overlay", BAD, {}),
    ("Gfx/Improvements/ImpType_SuperProject.png", (16, 16), "icon", 0xE0A0FF, {"symbol": "star"}),
    ("Gfx/Improvements/ImpType_GalacticAchievement.png", (16, 16), "icon", WARNING, {"symbol": "crown"}),
    ("Gfx/Improvements/ImpType_TradeGood.png", (16, 16), "icon", GOOD, {"symbol": "diamond"}),
    ("Gfx/Improvements/ImpType_OnePerPlanet.png", (16, 16), "icon", ACCENT, {"symbol": "ring"}),
    ("Gfx/MilitaryIcon.png", (24, 24), "icon", BAD, {"symbol": "shield"}),
    ("Gfx/SocialIcon.png", (24, 24), "icon", GOOD, {"symbol": "gear"}),
    ("Gfx/ResearchIcon.png", (24, 24), "icon", ACCENT, {"symbol": "bolt"}),
]


# The invasion screens' pictures: the planet frame's overlay, the army icons, the mark of a destroyed
# improvement and the message picture of an invasion's cost.
COMBAT_SCREEN_PICTURES = [
    ("Gfx/Screens/Invasion_Planet_Overlay.png", (128, 128), "overlay", ACCENT, {}),
    ("Gfx/Screens/AttackingIcon.png", (32, 32), "icon", 0xFFFFFF, {"symbol": "chevron"}),
    ("Gfx/Screens/DefendingIcon.png", (32, 32), "icon", 0xFFFFFF, {"symbol": "shield"}),
    ("Gfx/Invasion/DestroyedImp.png", (64, 64), "icon", BAD, {"symbol": "cross"}),
    ("Gfx/Msg_Graveyard.png", (96, 96), "icon", 0x9FB2C8, {"symbol": "cross"}),
]


# The fleet battle backgrounds' nebulae: the generic ones, those in the colours of the battle tile's
# owner, and the numbered ones.
BATTLE_NEBULAE = ([(f"Nebula_generic{i}", (90 + 30 * i, 90, 120)) for i in range(3)]
                  + [("nebula_blue0", (60, 110, 230)), ("nebula_red0", (210, 60, 60)), ("nebula_red1", (170, 50, 90)),
                     ("nebula_yellow0", (220, 190, 70)), ("nebula_green0", (60, 180, 90)),
                     ("nebula_purple0", (150, 60, 200)), ("nebula_white0", (210, 210, 220))]
                  + [(f"nebula{i}", [(120, 80, 200), (60, 120, 220), (200, 70, 120), (70, 170, 160), (210, 140, 60),
                                     (150, 60, 180), (80, 90, 200), (190, 90, 90)][i]) for i in range(8)])


def combat_screen_pictures():
    out = [Picture(name, size, family, colours=[colour], **options)
           for name, size, family, colour, options in COMBAT_SCREEN_PICTURES]
    for name, colour in BATTLE_NEBULAE:
        out.append(Picture(f"Gfx/Space/battles/{name}.png", (256, 256), "clouds", colours=[colour], scale=4,
                           cover=0.9, fade=True))
    return out


# The message type icons, white so that each user tints them: the main screen's information icons,
# the civilization manager's events page, and the governors' rally point icon.
EMPIRE_INFO_ICONS = [("Ship", "arrow"), ("Skull_Dropdown_Logo", "cross"), ("Research", "bolt"),
                     ("Diplomacy", "star"), ("Planet", "circle"), ("Trade_Dropdown_Logo", "hexagon"),
                     ("Dialog_Dropdown_Logo", "diamond"), ("Flag_Dropdown_Logo", "chevron"), ("ShipRally", "ring"),
                     ("Spy_Dropdown_Logo", "eye")]


def empire_pictures():
    return [Picture(f"Gfx/InfoIcons/{name}.png", (32, 32), "icon", colours=[0xFFFFFF], symbol=symbol)
            for name, symbol in EMPIRE_INFO_ICONS]


# The domestic screens' pictures: the four forms of government, the three alignments and the
# undecided one, and the agent icon (sides of powers of two, as textures load).
DOMESTIC_PICTURES = [("Gfx/Government/Gov_Imperial.png", (128, 128), 0xF2C14E, "star"),
                     ("Gfx/Government/Gov_Republic.png", (128, 128), 0x48C6FF, "hexagon"),
                     ("Gfx/Government/Gov_Democracy.png", (128, 128), 0x5AD07A, "ring"),
                     ("Gfx/Government/Gov_StarFederation.png", (128, 128), 0xB58CFF, "diamond"),
                     ("Gfx/Ethics/ethic_good_large.png", (128, 128), 0x5AD07A, "star"),
                     ("Gfx/Ethics/ethic_neutral_large.png", (128, 128), 0x9FB2C8, "circle"),
                     ("Gfx/Ethics/ethic_evil_large.png", (128, 128), 0xE5534B, "cross"),
                     ("Gfx/Ethics/Undecided_Large.png", (128, 128), 0x5C6B7D, "ring"),
                     ("Gfx/Ethics/ethic_good_small.png", (32, 32), 0x5AD07A, "star"),
                     ("Gfx/Ethics/ethic_neutral_small.png", (32, 32), 0x9FB2C8, "circle"),
                     ("Gfx/Ethics/ethic_evil_small.png", (32, 32), 0xE5534B, "cross"),
                     ("Gfx/AgentIcon.png", (32, 32), 0xE6EDF5, "eye")]


def domestic_pictures():
    return [Picture(name, size, "icon", colours=[colour], symbol=symbol)
            for name, size, colour, symbol in DOMESTIC_PICTURES]


def planet_screen_pictures():
    return [Picture(name, size, family, colours=[colour], **options)
            for name, size, family, colour, options in PLANET_SCREEN_PICTURES]


def message_pictures():
    """The pictures of messages and prompts: portraits, the renaming star, the starbase stages."""
    out = []
    size = (MESSAGE_PICTURE_SIZE, MESSAGE_PICTURE_SIZE)
    for name, family, colour, symbol in MESSAGE_PICTURES:
        options = {"symbol": symbol} if symbol else {}
        out.append(Picture(name, size, family, colours=[colour], **options))
    for base, bands in PORTRAIT_BANDS:
        figure = zlib.crc32(f"{base}Neutral.png".encode("cp1252"))
        for band, colour in bands.items():
            out.append(Picture(f"{base}{band}.png", size, "portrait", colours=[colour], seed=figure))
    for kind, symbol, colour in STARBASE_THUMBNAILS:
        for stage in range(1, STARBASE_STAGES + 1):
            out.append(Picture(f"Gfx/Thumbnails/S0_{kind}{stage}.png", size, "icon", colours=[colour],
                               symbol=symbol))
    return out


TEXT_ICON = 0xE6EDF5


def battle_pictures():
    """Explosion strips (eight 32 px frames in a row), the shock wave and three model textures."""
    out = []
    for number in range(1, 14):
        out.append(Picture(f"Gfx/explosions/Exp_{number:02d}.png", (256, 32), "explosion", frames=8, hue=number % 7))
    out.append(Picture("Gfx/explosions/explosion01.png", (256, 32), "explosion", frames=8, hue=2))
    out.append(Picture("Gfx/explosions/exp_01.png", (256, 32), "explosion", frames=8, hue=5))
    out.append(Picture("Gfx/explosions/shockwave.png", (64, 64), "shock_ring"))
    out.append(Picture("Gfx/models/armor_texture.png", (32, 32), "pattern", colours=[(170, 170, 160)], kind="checks"))
    out.append(Picture("Gfx/models/shield_texture.png", (32, 32), "pattern", colours=[(90, 170, 255)],
                       kind="stripes"))
    out.append(Picture("Gfx/models/point_texture.png", (32, 32), "pattern", colours=[(255, 220, 90)], kind="grid"))
    # The same three beside the battles' defence sphere.
    out.append(Picture("Gfx/weapons/armor_texture.png", (32, 32), "pattern", colours=[(170, 170, 160)],
                       kind="checks"))
    out.append(Picture("Gfx/weapons/shield_texture.png", (32, 32), "pattern", colours=[(90, 170, 255)],
                       kind="stripes"))
    out.append(Picture("Gfx/weapons/point_texture.png", (32, 32), "pattern", colours=[(255, 220, 90)], kind="grid"))
    return out


def _texts(path, tag):
    tree = ElementTree.parse(path)
    return [e.text.strip() for e in tree.iter(tag) if e.text and e.text.strip()]


def content_path(name):
    """A name as the data writes it (".\\gfx\\X.png") to its path below the content folder."""
    name = name.replace("\\", "/")
    while name.startswith("./"):
        name = name[2:]
    parts = name.split("/")
    if parts and parts[0].lower() == "gfx":
        parts[0] = "Gfx"
    return "/".join(parts)


def _colour(text):
    r, g, b = (int(v) for v in text.split(",")[:3])
    return (r, g, b)


def rule_data_pictures(data):
    """Pictures named by our rule data (data = the Data/English folder): (owner, picture) pairs,
    owner being the data file that names the picture."""
    out = []
    improvements = os.path.join(data, "PlanetImprovements.xml")
    for name in _texts(improvements, "S_IconName"):
        out.append(("PlanetImprovements.xml", Picture(f"Gfx/Improvements/icons/{name}", (48, 48), "icon",
                                                      colours=[ACCENT])))
    for name in _texts(improvements, "S_QueryGraphicName"):
        out.append(("PlanetImprovements.xml", Picture(f"Gfx/Improvements/query/{name}", (128, 96), "scene",
                                                      colours=[0x3C5A80, 0xC8B890])))
    schemes = os.path.join(data, "TerrainColorSchemes.xml")
    for tag, size in (("InvasionGroundTexture", (256, 256)), ("InvasionHorizonTexture", (512, 128))):
        for name in _texts(schemes, tag):
            out.append(("TerrainColorSchemes.xml", Picture(f"Gfx/Invasion/{name}", size, "texture",
                                                           colours=[0x4A4438, 0x8A7A60], opaque=True)))
    for name in _texts(os.path.join(data, "InvTactics.xml"), "Image"):
        out.append(("InvTactics.xml", Picture(f"Gfx/TacticImages/{name}.png", (128, 96), "scene",
                                              colours=[0x5A4A3A, 0xE5534B])))
    for name in _texts(os.path.join(data, "PoliticalParties.xml"), "Model"):
        out.append(("PoliticalParties.xml", Picture(f"Gfx/Government/{name}", (64, 64), "logo", colours=[0x3C5A80])))
    races = ElementTree.parse(os.path.join(data, "RaceConfig.xml"))
    for race in races.iter():
        portrait, logo_name, colour = race.findtext("Portrait"), race.findtext("Logo"), race.findtext("RaceColor")
        if portrait is None and logo_name is None:
            continue
        c = _colour(colour) if colour else (0x60, 0x80, 0xC0)
        if portrait:
            out.append(("RaceConfig.xml", Picture(content_path(portrait), (128, 128), "portrait", colours=[c])))
        if logo_name:
            out.append(("RaceConfig.xml", Picture(content_path(logo_name), (64, 64), "logo", colours=[c])))
    stars = os.path.join(data, "StarTypes.xml")
    for tag, family, size in (("Texture", "star", 128), ("Halo", "halo", 128)):
        for name in _texts(stars, tag):
            base = os.path.basename(content_path(name))
            colour = next((v for k, v in STAR_COLOURS.items() if base.startswith(k)), 0xFFE890)
            out.append(("StarTypes.xml", Picture(content_path(name), (size, size), family, colours=[colour])))
    for file in ("Anomalies.xml", "ResourceTypes.xml"):
        for name in _texts(os.path.join(data, file), "Image"):
            out.append((file, Picture(content_path(name), (128, 96), "scene", colours=[0x2A3A5A, 0xC080FF])))
    for name in _texts(os.path.join(data, "Tutorials", "Tutorials.xml"), "Image"):
        out.append(("Tutorials/Tutorials.xml", Picture(content_path(name), (256, 192), "scene",
                                                       colours=[0x2A3A5A, 0x48C6FF])))
    return out


def _surface_maps(texture, size, light):
    """The bump and light maps a ship model finds beside its texture: "<name>_n" and "<name>_l"."""
    stem, extension = os.path.splitext(texture)
    return [Picture(f"{stem}_n{extension}", (size, size), "normal_map", cells=max(2, size // 32)),
            Picture(f"{stem}_l{extension}", (size, size), "light_map", colours=[light])]


def model_pictures(data):
    """The textures the models name, the billboards and bit strips drawn beside them, the
    fallbacks of missing bump and light maps, and the pictures the map bodies and the ships'
    damage load beside their models: cloud layers, city lights and halo of the planets, the
    fixed-function twins ("_" + name) of the star textures, smoke and sparks."""
    m = models_table.MODEL_FOLDER
    out = []
    for index in range(1, 11):
        out.append(Picture(f"Gfx/Planets/Clouds{index}.png", (256, 128), "clouds", scale=4 + index % 4,
                           cover=0.3 + 0.04 * index))
    out.append(Picture("Gfx/Planets/Light_Noise.png", (128, 64), "texture", colours=[(0, 0, 0), (255, 255, 255)],
                       scale=16, opaque=True))
    out.append(Picture("Gfx/Planets/PlanetHalo.png", (128, 128), "halo", colours=[(140, 190, 255)]))
    for name in _texts(os.path.join(data, "StarTypes.xml"), "Texture"):
        path = content_path(name)
        folder, base = os.path.split(path)
        colour = next((v for k, v in STAR_COLOURS.items() if base.startswith(k)), 0xFFE890)
        out.append(Picture(f"{folder}/_{base}", (128, 128), "star", colours=[colour], seed=1))
    # Moons and rings by number ("M%02d.png", "R%02d.png"), as many as the galaxy generator draws.
    for index in range(17):
        grey = 90 + (index * 37) % 80
        out.append(Picture(f"Gfx/Planets/M{index:02d}.png", (128, 64), "planet",
                           colours=[(grey, grey - 8, grey - 14), (grey + 50, grey + 44, grey + 36)]))
    for index in range(6):
        out.append(Picture(f"Gfx/Planets/R{index:02d}.png", (64, 64), "pattern",
                           colours=[(200 - 15 * index, 180 - 5 * index, 140 + 12 * index)], kind="stripes"))
    # The sky box: star sprites and nebula quads.
    for index, colour in enumerate([(255, 255, 255), (170, 200, 255), (255, 230, 160), (255, 170, 140)]):
        out.append(Picture(f"Gfx/Space/Star{index}.png", (32, 32), "halo", colours=[colour]))
    # The battles' star background sprite.
    out.append(Picture("Gfx/Space/white_star2.png", (32, 32), "halo", colours=[(255, 255, 255)]))
    for index in range(8):
        colour = [(120, 80, 200), (60, 120, 220), (200, 70, 120), (70, 170, 160), (210, 140, 60), (150, 60, 180),
                  (80, 90, 200), (190, 90, 90)][index]
        out.append(Picture(f"Gfx/Space/nebula{index}.png", (256, 256), "clouds", colours=[colour], scale=4,
                           cover=0.95, fade=True))
    out.append(Picture("Gfx/particles/smoke.png", (32, 32), "halo", colours=[(150, 150, 150)]))
    out.append(Picture("Gfx/particles/particle.png", (16, 16), "halo", colours=[(255, 255, 255)]))
    # The end markers of the ship report window's data bubbles.
    out.append(Picture("Gfx/ShipIntelWnd_Endpoint.png", (16, 16), "halo", colours=[(255, 255, 255)]))
    # The flames of a burning ship's damage.
    out.append(Picture("Gfx/particles/Fire.png", (32, 32), "halo", colours=[(255, 140, 40)]))
    # The rings of the construction beam.
    out.append(Picture("Gfx/details/ring3.png", (64, 64), "shock_ring"))
    for prefix in models_table.style_prefixes(data):
        base, trim, *_ = models_table.STYLE_LOOKS[prefix]
        out.append(Picture(f"{m}/{models.hull_texture(prefix)}", (128, 128), "texture", colours=[base, trim],
                           scale=8, opaque=True))
        # The hull's bump ("_n") and light ("_l") maps beside its texture.
        out += _surface_maps(f"{m}/{models.hull_texture(prefix)}", 128, trim)
    for tag, name in sorted(models.COMPONENT_TEXTURES.items()):
        out.append(Picture(f"{m}/{name}", (64, 64), "texture", colours=[(90, 92, 100), (180, 175, 160)], opaque=True))
        out += _surface_maps(f"{m}/{name}", 64, (255, 220, 150))
    out.append(Picture(f"{m}/AscensionAura.png", (64, 64), "texture", colours=[(20, 160, 150), (190, 255, 245)]))
    out.append(Picture(f"{m}/Starburst_AscensionAura.png", (128, 128), "halo", colours=[(120, 255, 240)]))
    for kind in models_table.RESOURCE_KINDS:
        tint = models_table.RESOURCE_TINTS[kind]
        out.append(Picture(f"{m}/Resource_{kind}.png", (64, 64), "texture",
                           colours=[tuple(c // 3 for c in tint), tint]))
        out.append(Picture(f"{m}/Starburst_Resource_{kind}.png", (128, 128), "halo", colours=[tint]))
    for index in range(models_table.DUST_CLOUD_COUNT):
        out.append(Picture(f"{m}/AsteroidDustCloud_{index}.png", (64, 64), "halo",
                           colours=[(150 + 10 * index, 140 + 5 * index, 130)]))
    out.append(Picture(f"{m}/Asteroid.png", (64, 64), "texture", colours=[(70, 64, 58), (150, 140, 128)],
                       opaque=True))
    out.append(Picture(f"{m}/AnomalySurface.png", (64, 64), "texture", colours=[(60, 30, 90), (200, 140, 255)]))
    out.append(Picture(f"{m}/rallypticon.png", (32, 32), "pattern", colours=[(90, 200, 255)], kind="stripes"))
    out.append(Picture(f"{m}/TS_Beam.png", (64, 16), "texture", colours=[(255, 120, 40), (255, 240, 200)]))
    out.append(Picture(f"{m}/BumpMap.png", (8, 8), "solid", colours=[(128, 128, 255)]))
    # The asteroid's own bump map ("<texture>_n"), a flat normal as BumpMap.png: found at once, each
    # asteroid no longer searches the models folder for a missing file before its fallback.
    out.append(Picture(f"{m}/Asteroid_n.png", (8, 8), "solid", colours=[(128, 128, 255)]))
    out.append(Picture(f"{m}/LightMap.png", (8, 8), "solid", colours=[(0, 0, 0)]))
    out.append(Picture(f"{models_table.WEAPON_FOLDER}/Miniball.png", (32, 32), "halo", colours=[(255, 200, 120)]))
    out.append(Picture(f"{models_table.WEAPON_FOLDER}/TS_Beam.png", (64, 16), "texture",
                       colours=[(255, 120, 40), (255, 240, 200)]))
    out.append(Picture(f"{models_table.WEAPON_FOLDER}/elec_dmg.png", (64, 16), "texture",
                       colours=[(60, 120, 255), (230, 240, 255)]))
    out.append(Picture("Gfx/explosions/StarShockwave.png", (128, 128), "shock_ring"))
    out.append(Picture("Gfx/explosions/StarShockwave2.png", (128, 128), "shock_ring", seed=2))
    out.append(Picture("Gfx/Thumbnails/AsteroidField.png", (128, 96), "scene", colours=[(40, 36, 32), (150, 140, 128)]))
    out.append(Picture("Gfx/Thumbnails/RallyPoint.png", (128, 96), "scene", colours=[(20, 40, 70), (90, 200, 255)]))
    return out


# The map editor's planet surfaces by Quality 0-26 (names repeat; the file lookup ignores case, so
# "Class_20.png" and "class_20.png" are one file).
MAP_EDITOR_SURFACES = ["C02.png", "C00.png", "C05.png", "C07.png", "Crimson.png", "Azure.png", "Umber.png",
                       "Ochre.png", "Verdant.png", "Class_20.png", "earth.png", "Class_27.png", "Class_27.png",
                       "Class_27.png", "class_14.png"] + ["Azure.png"] * 6 + ["class_20.png"] * 5 + ["class_27.png"]
MAP_EDITOR_SURFACE_COLOURS = {"crimson": ((120, 30, 30), (220, 90, 70)), "azure": ((30, 70, 150), (110, 180, 240)),
                              "umber": ((70, 50, 30), (150, 110, 70)), "ochre": ((140, 100, 30), (220, 180, 90)),
                              "verdant": ((30, 90, 40), (120, 200, 110)), "earth": ((30, 80, 150), (90, 160, 80))}


# The map editor's planet icons of the owner slots whose logo in its table no race of our data names
# (slot 2's second logo, slots 10 and 11, and the Kesh Varins' number 23): (file below Gfx/Race,
# the logo whose race colour it takes, or a colour).
MAP_EDITOR_RACE_LOGOS = [("RaceLogo_AltResistance.png", "RaceLogo02.png"), ("RaceLogo_Zirude.png", "RaceLogo10.png"),
                         ("RaceLogo_Zerar.png", "RaceLogo11.png"), ("RaceLogo23.png", 0xB8503C)]


# New, Open, Save, the seven modes (Select, Star, Planet, Resource, Ship, Asteroid Field, Ascension
# Crystal) and About.
MAP_EDITOR_TOOLBAR = "Gfx/MapEditorToolbar.png"
MAP_EDITOR_TOOLBAR_SYMBOLS = ("page", "folder", "disk", "pointer", "star", "circle", "drop", "chevron", "rocks",
                              "crystal", "info")


# The map's planet pictures by quality, "Class_0.png" to "Class_36.png" (PlanetSceneTextureName): a
# planet without a surface of its own (a custom map's, a tournament's) is drawn with the picture of
# its quality, from a dusty rock at 0 through barren and desert worlds to seas and green land.
PLANET_CLASSES = 37
PLANET_CLASS_STEPS = [  # (from quality, dark colour, light colour, sea level or None for bands)
    (0, (70, 64, 58), (150, 138, 120), None),
    (1, (74, 70, 78), (142, 132, 120), None),
    (6, (112, 58, 36), (214, 140, 84), None),
    (11, (120, 96, 52), (210, 186, 120), None),
    (16, (40, 78, 128), (120, 150, 88), 0.55),
    (26, (30, 74, 150), (96, 176, 96), 0.45),
]


def planet_class_pictures():
    """One picture per quality, in the look of its step of PLANET_CLASS_STEPS."""
    out = []
    for quality in range(PLANET_CLASSES):
        start, dark, light, sea = [step for step in PLANET_CLASS_STEPS if step[0] <= quality][-1]
        options = {"bands": 5 + quality % 4} if sea is None else {"sea": sea}
        out.append(Picture(f"Gfx/Planets/Class_{quality}.png", (256, 128), "planet", colours=[dark, light], **options))
    return out


def map_editor_pictures(data):
    """The pictures only the map editor's graphics name (its stars are the game's star types): the
    planet surfaces of its Quality table that the game does not ship, its toolbar and the race
    logos of its planet icons that the races' data does not name."""
    game_rows = rule_data_pictures(data)
    game = {p.name.lower() for _, p in game_rows} | {p.name.lower() for p in model_pictures(data)}
    game |= {p.name.lower() for p in planet_class_pictures()}
    out = []
    for name, like in MAP_EDITOR_RACE_LOGOS:
        if isinstance(like, str):
            model = next(p for _, p in game_rows if p.name.lower() == f"gfx/race/{like}".lower())
            colours = list(model.colours)
        else:
            colours = [like]
        if f"gfx/race/{name}".lower() not in game:
            out.append(Picture(f"Gfx/Race/{name}", (64, 64), "logo", colours=colours))
    # The map editor's toolbar pictures, 16 x 15 each, side by side in the order of its buttons.
    out.append(Picture(MAP_EDITOR_TOOLBAR, (16 * len(MAP_EDITOR_TOOLBAR_SYMBOLS), 15), "icon", colours=[0x404040],
                       frames=len(MAP_EDITOR_TOOLBAR_SYMBOLS), symbols=MAP_EDITOR_TOOLBAR_SYMBOLS))
    seen = set()
    for index, name in enumerate(MAP_EDITOR_SURFACES):
        stem = os.path.splitext(name)[0].lower()
        if stem in seen or stem not in MAP_EDITOR_SURFACE_COLOURS or f"gfx/planets/{name}".lower() in game:
            continue  # the C.. surfaces and the Class_ pictures are the game's own, made above
        seen.add(stem)
        a, b = MAP_EDITOR_SURFACE_COLOURS[stem]
        out.append(Picture(f"Gfx/Planets/{name}", (256, 128), "planet", colours=[a, b], bands=5 + index % 7))
    return out


def cursor_ini():
    """Default.ini of the cursor folder: frames and hot spot of each strip."""
    lines = []
    for name, _, frames, hx, hy in CURSORS:
        lines += [f"[{name}]", f"Frames={frames}", f"Hot spot x={hx}", f"Hot spot y={hy}", ""]
    return "\r\n".join(lines).encode("cp1252")


def stale_case_twins(content, names):
    """Files beside the table's pictures whose names differ from one of them only in letter case and
    that the table does not make (left by an older table): the game's file lookup ignores case, so
    such a twin could be read in place of the table's picture."""
    made = set(names)
    by_folder = {}
    for name in names:
        by_folder.setdefault(os.path.dirname(name), set()).add(os.path.basename(name).lower())
    stale = []
    for folder, lowered in sorted(by_folder.items()):
        try:
            present = os.listdir(os.path.join(content, folder))
        except OSError:
            continue
        for entry in sorted(present):
            name = f"{folder}/{entry}" if folder else entry
            if entry.lower() in lowered and name not in made:
                stale.append(os.path.join(content, folder, entry))
    return stale


def all_pictures(data):
    """Every picture of the table, each name once (a later row of the same name is an error). Names
    are compared exactly: the battle scenes read "exp_01.png" beside "Exp_01.png" by their exact
    paths."""
    rows = [("picturetable.py", p) for p in fixed_pictures()] + rule_data_pictures(data)
    rows += [("models/table.py", p) for p in model_pictures(data)]
    rows += [("picturetable.map_editor_pictures", p) for p in map_editor_pictures(data)]
    seen = {}
    unique = []
    for owner, picture in rows:
        key = picture.name
        if key in seen:
            if seen[key] != picture:
                raise ValueError(f"{picture.name} is listed twice with different rows")
            continue
        seen[key] = picture
        unique.append((owner, picture))
    return unique
