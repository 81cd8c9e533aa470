// Reading custom map files: the document into records (names matched without regard to case,
// except where the format has always matched them exactly), the set-up screens' questions, and
// the galaxy's stars, planets and resources made from a map.
#include "Saves/CustomMapFile.h"

#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/Helpers.h"
#include "Core/GameTexts.h"
#include "Galaxy/AscensionCrystal.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GenerationRandom.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Resource.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"
#include "Platform/Os/FileIo.h"
#include "Platform/Os/Paths.h"
#include "Rules/CustomStarSystems.h"
#include "Rules/ResourceType.h"
#include "Saves/DefinitionFile.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {
// A race's number is its position here: "Human" is 0, "Vodo" is 6, "KeshVarins" is 13.
// CustomMapRaceIndex returns that position and ReadRaces stores the spelling found at it, so
// reordering the names would give existing maps different races.
constexpr std::array<const char*, kMapRaceSlots> kRaceNames = {"Human",  "Dividez", "Vodadoda", "Zeriru",    "Zuzeza",
                                                               "Ruv",    "Vodo",    "Vorev",    "Redivo",    "Ravavuz",
                                                               "Zirude", "Zerar",   "Custom",   "KeshVarins"};
// The name the game's own writer gives race 0.
constexpr const char* kRace0WrittenName = "Veduza";
// Compared with a place counted from 0: places 0 to 4 are accepted, and a planet that would get
// place 5 is turned away.
constexpr int32_t kStarPlanetPlaces = 5;
constexpr float kMinRotation = 0.02f;
constexpr float kMaxRotation = 0.08f;
constexpr float kMaxStarSize = 60.0f;
constexpr float kTileSize = 100.0f;
constexpr int32_t kMoonStyles = 17;
constexpr int32_t kRingStyles = 6;

// Ignores case, so "width" and "WIDTH" both match "Width". Where a reader compares child.name()
// with == instead, the spelling must match exactly.
bool Is(const pugi::xml_node& node, const char* name) {
    return os::EqualNoCase(node.name(), name);
}

// Reads the leading decimal number and ignores what follows: "12abc" gives 12, while "abc" and an
// empty element give 0. Callers for which 0 differs from "not given" have to test HasText first.
int32_t Int(const pugi::xml_node& node) {
    return static_cast<int32_t>(std::strtol(node.text().get(), nullptr, 10));
}

float Real(const pugi::xml_node& node) {
    return std::strtof(node.text().get(), nullptr);
}

// pugixml answers an empty string, not null, for an element without text, so the first character
// can always be read. Readers skip such elements, which leaves the record's default in place
// instead of a 0 from Int or Real.
bool HasText(const pugi::xml_node& node) {
    return node.text().get()[0] != '\0';
}

// Children may come in any order. When one is repeated the last one counts, except for the four
// extent elements, which keep the largest.
void ReadInfo(const pugi::xml_node& element, CustomMapInfo& info) {
    for (pugi::xml_node child : element.children()) {
        if (!HasText(child)) {
            continue;
        }
        const std::string name = child.name();
        if (Is(child, "Width") || Is(child, "Height") || Is(child, "X") || Is(child, "Y")) {
            // The map is square, so one number holds the largest extent seen. Width 8 and Height
            // 12 give 12 in either order, as long as the record did not start higher.
            info.sectorsAcross = std::max(info.sectorsAcross, Int(child));
        } else if (Is(child, "Size")) {
            info.sizeIndex = Int(child);
        } else if (Is(child, "Stars")) {
            info.stars = Int(child);
        } else if (Is(child, "Planets")) {
            info.planets = Int(child);
        } else if (Is(child, "Resources")) {
            info.resources = Int(child);
        } else if (Is(child, "Anomalies")) {
            info.anomalies = Int(child);
        } else if (Is(child, "Ships")) {
            info.ships = Int(child);
        } else if (name == "AsteroidFields") {
            // This name is matched with its exact case, unlike its neighbours: "asteroidfields" is
            // ignored and the count keeps its default, which LoadCustomMapAsteroidFields then uses
            // as its limit.
            info.asteroidFields = Int(child);
        } else if (Is(child, "HomelessPlayers")) {
            info.homelessPlayers = Int(child) != 0;
        } else if (Is(child, "VornOrielMap")) {
            info.expansionMap = Int(child) != 0;
        } else if (Is(child, "Title")) {
            info.title = child.text().get();
        } else if (Is(child, "Description")) {
            info.description = child.text().get();
        } else if (Is(child, "NumPlayers")) {
            info.players = Int(child);
        } else if (Is(child, "AscensionCrystals")) {
            info.crystals = Int(child);
        }
    }
}

// The element's name is the race and its text is the player: <Vodo>2</Vodo> puts "Vodo" in
// races[2]. Names that are no race are passed over silently. Text that is not a number reads as
// player 0.
void ReadRaces(const pugi::xml_node& element, CustomMapDocument& map) {
    for (pugi::xml_node child : element.children()) {
        const int32_t race = CustomMapRaceIndex(child.name());
        if (race < 0 || !HasText(child)) {
            continue;
        }
        // A map player index outside the race table is refused: it would name no slot.
        const int32_t player = Int(child);
        if (player < 0 || player >= kMapRaceSlots) {
            DebugError("Custom map: race %s has the player index %d, outside 0-13; it is left out.", child.name(),
                       player);
            continue;
        }
        // Stores the table's spelling, not the file's, so "human" and "Veduza" both end up as
        // "Human". If two races name the same player, the later one replaces the earlier.
        map.races[static_cast<size_t>(player)] = kRaceNames[static_cast<size_t>(race)];
    }
}

// The "Name" attribute matters beyond display: LoadCustomMapStars makes it the star's unique key,
// and planets and asteroid fields refer to their star by that text.
CustomMapStar ReadStar(const pugi::xml_node& element) {
    CustomMapStar star;
    star.name = element.attribute("Name").value();
    for (pugi::xml_node child : element.children()) {
        if (!HasText(child)) {
            continue;
        }
        if (Is(child, "X")) {
            star.x = Int(child);
        } else if (Is(child, "Y")) {
            star.y = Int(child);
        } else if (Is(child, "Type")) {
            star.type = Int(child);
        } else if (Is(child, "Size")) {
            star.size = Real(child);
        } else if (Is(child, "RotationSpeed")) {
            star.rotationSpeed = Real(child);
        } else if (Is(child, "Pattern")) {
            star.pattern = Real(child);
        } else if (Is(child, "Density")) {
            star.density = Real(child);
        } else if (Is(child, "CustomName")) {
            star.customName = Int(child) != 0;
        } else if (Is(child, "DisplayName")) {
            star.displayName = child.text().get();
        } else if (Is(child, "CustomDefinition")) {
            star.customDefinition = child.text().get();
        }
    }
    return star;
}

// Moon and ring share one set of fields, so a planet has at most one satellite. With both in the
// file the later one sets the kind, and a value it does not give stays as the earlier one left it.
void ReadSatellite(const pugi::xml_node& element, CustomMapPlanet& planet, bool ring) {
    planet.satellite = true;
    planet.ring = ring;
    for (pugi::xml_node child : element.children()) {
        // There is no HasText test here, so an empty <Orbit/> sets 0 instead of keeping the
        // default.
        if (Is(child, "SatelliteSize")) {
            planet.satelliteSize = Real(child);
        } else if (Is(child, "Orbit")) {
            planet.orbit = Real(child);
        } else if (Is(child, "OrbitSpeed")) {
            planet.orbitSpeed = Real(child);
        }
    }
}

CustomMapPlanet ReadPlanet(const pugi::xml_node& element) {
    CustomMapPlanet planet;
    planet.name = element.attribute("Name").value();
    for (pugi::xml_node child : element.children()) {
        // Moon and Ring are handled before the HasText test because their data sits in child
        // elements. They normally have no text of their own, and the test would skip them.
        if (Is(child, "Moon")) {
            ReadSatellite(child, planet, false);
            continue;
        }
        if (Is(child, "Ring")) {
            ReadSatellite(child, planet, true);
            continue;
        }
        if (!HasText(child)) {
            continue;
        }
        if (Is(child, "CustomName")) {
            planet.customName = Int(child) != 0;
        } else if (Is(child, "DisplayName")) {
            planet.displayName = child.text().get();
        } else if (Is(child, "X")) {
            planet.x = Int(child);
        } else if (Is(child, "Y")) {
            planet.y = Int(child);
        } else if (Is(child, "Owner")) {
            planet.owner = Int(child);
        } else if (Is(child, "Quality")) {
            planet.quality = Int(child);
        } else if (Is(child, "Type")) {
            planet.type = Int(child);
        } else if (Is(child, "Size")) {
            planet.size = Real(child);
        } else if (Is(child, "RotationSpeed")) {
            planet.rotationSpeed = Real(child);
        } else if (Is(child, "Influence")) {
            planet.influence = Int(child);
        } else if (Is(child, "Star")) {
            planet.star = child.text().get();
        } else if (Is(child, "Homeworld")) {
            // Homeworld and the two flip flags need a number above 0, while CustomName above takes
            // any number but 0. A -1 is therefore false here and true there.
            planet.homeworld = Int(child) > 0;
        } else if (Is(child, "HeightMap")) {
            planet.heightMap = child.text().get();
        } else if (Is(child, "Texture")) {
            planet.texture = child.text().get();
        } else if (Is(child, "FlipTerrainVert")) {
            planet.flipVertical = Int(child) > 0;
        } else if (Is(child, "FlipTerrainHorz")) {
            planet.flipHorizontal = Int(child) > 0;
        } else if (Is(child, "TerrainTileOffset")) {
            planet.tileOffset = Int(child);
        }
    }
    return planet;
}

// A field's name comes from a child element, not from an attribute as with stars, planets and
// ships, so ParseCustomMap takes fields without the Named test. "RandomSeed", "Name" and "Star"
// must match in exact case.
CustomMapAsteroidField ReadAsteroidField(const pugi::xml_node& element) {
    CustomMapAsteroidField field;
    for (pugi::xml_node child : element.children()) {
        if (!HasText(child)) {
            continue;
        }
        const std::string name = child.name();
        if (Is(child, "X")) {
            field.x = Int(child);
        } else if (Is(child, "Y")) {
            field.y = Int(child);
        } else if (Is(child, "NumAsteroids")) {
            field.asteroids = Int(child);
        } else if (name == "RandomSeed") {
            field.seed = Int(child);
        } else if (name == "Name") {
            field.name = child.text().get();
        } else if (name == "Star") {
            field.star = child.text().get();
        } else if (Is(child, "CustomName")) {
            field.customName = Int(child) != 0;
        } else if (Is(child, "DisplayName")) {
            field.displayName = child.text().get();
        }
    }
    return field;
}

// Type is kept as text, the name of a design, whereas a star's or planet's Type is a number. Owner
// is stored as written, without a range check.
CustomMapShip ReadShip(const pugi::xml_node& element) {
    CustomMapShip ship;
    ship.name = element.attribute("Name").value();
    for (pugi::xml_node child : element.children()) {
        if (!HasText(child)) {
            continue;
        }
        if (Is(child, "X")) {
            ship.x = Int(child);
        } else if (Is(child, "Y")) {
            ship.y = Int(child);
        } else if (Is(child, "Type")) {
            ship.design = child.text().get();
        } else if (Is(child, "Owner")) {
            ship.owner = Int(child);
        } else if (Is(child, "DisplayName")) {
            ship.displayName = child.text().get();
        } else if (Is(child, "Planet")) {
            ship.planet = child.text().get();
        }
    }
    return ship;
}

// A coordinate that is absent or empty stays 0, so an element with neither X nor Y stands for tile
// (0, 0), which counts as a tile on the map.
std::pair<int32_t, int32_t> ReadPosition(const pugi::xml_node& element) {
    std::pair<int32_t, int32_t> position{0, 0};
    for (pugi::xml_node child : element.children()) {
        if (Is(child, "X") && HasText(child)) {
            position.first = Int(child);
        } else if (Is(child, "Y") && HasText(child)) {
            position.second = Int(child);
        }
    }
    return position;
}

// Elements that name their object are taken only with a "Name" attribute.
bool Named(const pugi::xml_node& element) {
    // In pugixml empty() on an attribute means that it does not exist. An element with Name=""
    // therefore passes and gets an empty name.
    return !element.attribute("Name").empty();
}

// Map files count in tiles and the galaxy in world units; the half puts an object in the middle of
// its tile. Tile (3, 0) becomes (350, 50, 0).
Vec3 TileCentre(int32_t x, int32_t y) {
    return Vec3{(static_cast<float>(x) + 0.5f) * kTileSize, (static_cast<float>(y) + 0.5f) * kTileSize, 0.0f};
}
} // namespace

// Valid tiles run from 0 to tilesAcross - 1 on both axes. The answer depends on the galaxy's
// current size, so that has to be set first; LoadCustomMapStars does it before it tests a tile.
bool CustomMapTileOnMap(const classGalaxy& galaxy, int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < galaxy.tilesAcross && y < galaxy.tilesAcross;
}

// The record is cleared first, so nothing from an earlier map survives, whatever the result. Only
// text that is not well-formed XML, or another root element, gives false. Unknown elements are
// ignored, and a map without stars or planets still parses.
bool ParseCustomMap(const std::string& text, CustomMapDocument& map) {
    map = CustomMapDocument{};
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size())) {
        return false;
    }
    pugi::xml_node root = document.document_element();
    if (!Is(root, "XR2Map")) {
        return false;
    }
    for (pugi::xml_node element : root.children()) {
        if (Is(element, "Info")) {
            // Info may stand anywhere in the file. The counts in it are not applied while parsing:
            // the lists take every element, and the LoadCustomMap functions cut them down later.
            ReadInfo(element, map.info);
        } else if (Is(element, "Race")) {
            ReadRaces(element, map);
        } else if (Is(element, "Star") && Named(element)) {
            map.stars.push_back(ReadStar(element));
        } else if (Is(element, "Planet") && Named(element)) {
            map.planets.push_back(ReadPlanet(element));
        } else if (Is(element, "Resource")) {
            const auto [x, y] = ReadPosition(element);
            CustomMapResource resource{x, y, 0};
            // The predicate form of find_child lets Is compare the name without regard to case;
            // child("Type") would find only that exact spelling. Without a Type element the
            // resource keeps type 0.
            if (pugi::xml_node type = element.find_child([](pugi::xml_node n) { return Is(n, "Type"); })) {
                resource.type = Int(type);
            }
            map.resources.push_back(resource);
        } else if (Is(element, "AsteroidField")) {
            map.asteroidFields.push_back(ReadAsteroidField(element));
        } else if (Is(element, "Ship") && Named(element)) {
            map.ships.push_back(ReadShip(element));
        } else if (Is(element, "AscensionCrystal")) {
            map.crystals.push_back(ReadPosition(element));
        }
    }
    return true;
}

bool ReadCustomMapFile(const std::string& path, CustomMapDocument& map) {
    std::string text;
    if (!os::ReadWholeFile(path, text)) {
        // Clearing the record here lets callers ignore the result: GetCustomMapTitle,
        // ReadCustomMapSize and the others that do so then work on the defaults, not on leftovers.
        map = CustomMapDocument{};
        return false;
    }
    return ParseCustomMap(text, map);
}

// Answers an empty string for a good file. A fault found while reading the text takes precedence,
// and parsing is then not tried; "MapFileDamaged" means that the text was read but is not a map.
std::string CustomMapFileFault(const std::string& path) {
    std::string text;
    std::string fault = ReadSetupFileText(path, text);
    CustomMapDocument map;
    if (fault.empty() && !ParseCustomMap(text, map)) {
        fault = "MapFileDamaged";
    }
    return fault;
}

// Turns a race name into its position in kRaceNames without regard to case, so "vodo" gives 6. An
// unknown name gives -1, which ReadRaces uses to skip elements that are no race.
int32_t CustomMapRaceIndex(const std::string& name) {
    // The game's own writer names race 0 "Veduza"; both names are race 0.
    if (os::EqualNoCase(name, kRace0WrittenName)) {
        return 0;
    }
    for (size_t i = 0; i < kRaceNames.size(); ++i) {
        if (os::EqualNoCase(name, kRaceNames[i])) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

// Goes from player to race name to race number, and that number is the slot: if races[2] is
// "Vodo", player 2 gets slot 6. The KeshVarins are the exception, with a slot of their own. -1
// means that the player is out of range or has no race in this map.
int32_t CustomMapSlotOfPlayer(const CustomMapDocument& map, int32_t player) {
    if (player < 0 || player >= kMapRaceSlots || map.races[static_cast<size_t>(player)].empty()) {
        return -1;
    }
    const int32_t race = CustomMapRaceIndex(map.races[static_cast<size_t>(player)]);
    return race == kKeshVarinPlayer ? kKeshVarinCivSlot : race;
}

bool ReadCustomMapSize(const std::string& path, int32_t& sectorsOut, int32_t& sizeIndexOut) {
    CustomMapDocument map;
    ReadCustomMapFile(path, map);
    sectorsOut = -1;
    sizeIndexOut = -1;
    const int32_t index = map.info.sizeIndex;
    // A size index from 0 to 6 wins over any width in the file. An index of 7 or more matches
    // neither branch, so both outputs stay -1 and the answer is false.
    if (index >= 0 && index < 7) {
        sizeIndexOut = index;
        sectorsOut = kStandardGalaxySizes[index];
    } else if (index < 0 && map.info.sectorsAcross > 0) {
        sectorsOut = map.info.sectorsAcross;
        // A map that gives its width still gets a size index when that width is one of the
        // standard ones. Otherwise the index is -1 but the answer is true, so callers must not
        // take an index of -1 for a failure.
        const auto* at = std::find(std::begin(kStandardGalaxySizes), std::end(kStandardGalaxySizes), sectorsOut);
        sizeIndexOut = at == std::end(kStandardGalaxySizes) ? -1 : static_cast<int32_t>(at - kStandardGalaxySizes);
    }
    return sectorsOut != -1;
}

std::string GetCustomMapTitle(const std::string& path) {
    CustomMapDocument map;
    ReadCustomMapFile(path, map);
    return map.info.title.empty() ? BaseNameOf(path) : map.info.title;
}

// The file's own player count is used unless it is 0. Otherwise the distinct owners are counted,
// and all unowned homeworlds together add one, the value -1. Owners 0, 0 and 3 plus two unowned
// homeworlds make the set {-1, 0, 3}, which gives 3.
int32_t CountCustomMapPlayers(const std::string& path) {
    CustomMapDocument map;
    ReadCustomMapFile(path, map);
    if (map.info.players != 0) {
        return map.info.players;
    }
    std::set<int32_t> owners;
    for (const CustomMapPlanet& planet : map.planets) {
        if (planet.owner != -1 || planet.homeworld) {
            owners.insert(planet.owner);
        }
    }
    return static_cast<int32_t>(owners.size());
}

// Gives tile coordinates in file order, not world positions, and does not check them against the
// map's size. A file that cannot be read gives 0 and an empty list.
int32_t ReadCustomMapShipPositions(const std::string& path, std::vector<std::pair<int32_t, int32_t>>& positions) {
    positions.clear();
    CustomMapDocument map;
    ReadCustomMapFile(path, map);
    for (const CustomMapShip& ship : map.ships) {
        positions.emplace_back(ship.x, ship.y);
    }
    return static_cast<int32_t>(positions.size());
}

// Has to run before the planet and asteroid field loaders, which find their stars by the keys set
// here, and before any loader that tests tiles, since the galaxy's size is set here.
bool LoadCustomMapStars(classGalaxy& galaxy, const std::string& path) {
    CustomMapDocument map;
    if (!ReadCustomMapFile(path, map)) {
        return false;
    }
    if (map.info.sizeIndex >= 0) {
        galaxy.SetGalaxySize(map.info.sizeIndex, 0);
    } else {
        galaxy.SetGalaxySize(map.info.sectorsAcross, 1);
    }
    DebugMessage("Loading custom map: %s (%d x %d)", path.c_str(), galaxy.sectorsAcross, galaxy.sectorsAcross);
    CSectorMapper* mapper = GetGlobalSectorMapper();
    // The map's own count holds; stars past it, or past the table, are left out, and a count above
    // the stars written makes no empty ones.
    const size_t count =
        std::min<size_t>({map.stars.size(), static_cast<size_t>(std::max(map.info.stars, 0)), galaxy.stars.size()});
    // A negative count was raised to 0 before its cast to size_t; otherwise it would become a huge
    // number and limit nothing. With 40 stars written, a count of 35 gives 35 and a count of 50
    // gives 40.
    galaxy.starCount = static_cast<int32_t>(count);
    for (size_t i = 0; i < count; ++i) {
        const CustomMapStar& entry = map.stars[i];
        classStar* star = galaxy.CreateStarObject(static_cast<int32_t>(i));
        star->SetStarType(entry.type);
        star->SetPosition(TileCentre(entry.x, entry.y));
        // A star off the map is created but inactive, so later stars keep their index and planets
        // that name it still find it.
        star->SetActive(CustomMapTileOnMap(galaxy, entry.x, entry.y) ? 1 : 0);
        // The modulo starts the name list again when there are more stars than names: with 100
        // names, star 100 takes name 0. The reference keeps the temporary string alive until the
        // end of this pass.
        const std::string& listName = galaxy.starNames[i % galaxy.starNames.size()].data();
        std::string name = entry.customName ? (entry.displayName.empty() ? entry.name : entry.displayName)
                                            : (listName.empty() ? entry.name : listName);
        star->SetNameAndPlanets(name.empty() ? entry.name : name);
        // The key is the map's own name even if the star shows another one. Planets and asteroid
        // fields are matched against it in exact case.
        star->SetUniqueKey(entry.name);
        // Only the magnitude of the speed counts, and it is brought into range: 0 becomes 0.02,
        // -0.05 becomes 0.05 and 0.5 becomes 0.08.
        star->SetRotationSpeed(std::clamp(std::abs(entry.rotationSpeed), kMinRotation, kMaxRotation));
        star->SetSize(std::min(entry.size, kMaxStarSize));
        star->SetPattern(entry.pattern);
        star->SetDensity(entry.density);
        star->UpdateSector();
        // The table holds raw pointers, so the star it held before is deleted before the new one
        // takes its place. Deleting a null entry does nothing. The other loaders replace their
        // entries in the same way.
        delete galaxy.stars[i];
        galaxy.stars[i] = star;
        if (mapper != nullptr && star->IsActive()) {
            mapper->MarkTilesOccupied(entry.x, entry.y, 1);
        }
    }
    return true;
}

// Needs the stars in place: it searches the galaxy's star table and takes each planet's place from
// the number of planets its star already has.
bool LoadCustomMapPlanets(classGalaxy& galaxy, const std::string& path) {
    CustomMapDocument map;
    if (!ReadCustomMapFile(path, map)) {
        return false;
    }
    CSectorMapper* mapper = GetGlobalSectorMapper();
    galaxy.mapKeepsPlayerPlanets = map.info.homelessPlayers ? 1 : 0;
    const size_t count = std::min<size_t>(
        {map.planets.size(), static_cast<size_t>(std::max(map.info.planets, 0)), galaxy.planets.size()});
    galaxy.planetCount = static_cast<int32_t>(count);
    for (size_t f = 0; f < count; ++f) {
        const CustomMapPlanet& entry = map.planets[f];
        auto* planet = new classPlanet;
        planet->SetId(static_cast<int32_t>(f));
        // Unlike a star, a planet is keyed by its index ("Planet7"), so two planets with the same
        // name in the map still get different keys.
        planet->SetUniqueKey(FormatText("Planet%lu", static_cast<unsigned long>(f)));
        planet->SetSectorMapper(mapper);
        planet->SetType(entry.type);
        planet->SetQuality(entry.quality);
        planet->SetPosition(TileCentre(entry.x, entry.y));
        planet->SetFlipVertical(entry.flipVertical ? 1 : 0);
        planet->SetFlipHorizontal(entry.flipHorizontal ? 1 : 0);
        planet->SetTileOffset(entry.tileOffset);
        delete galaxy.planets[f];
        galaxy.planets[f] = planet;

        classStar* star = nullptr;
        // Stops at the first star whose key equals the planet's star name, so of two stars with
        // the same name the first gets the planets. Inactive stars are found too.
        for (int32_t s = 0; s < galaxy.starCount && star == nullptr; ++s) {
            classStar* candidate = galaxy.stars[static_cast<size_t>(s)];
            if (candidate != nullptr && candidate->GetUniqueKey() == entry.star) {
                star = candidate;
            }
        }
        // A planet needs a star with a free place: one of an unknown star, or a sixth planet of
        // a star, is kept but inactive, named after the map's own name.
        const int32_t place = star != nullptr ? star->GetPlanetCount() : -1;
        // The place was read before AddPlanetId, so it is the number of planets already there,
        // counted from 0. The order of the tests matters: the star is used only once it is known
        // not to be null.
        const bool placed = star != nullptr && place < kStarPlanetPlaces && star->AddPlanetId(static_cast<int32_t>(f));
        if (!placed) {
            DebugError("Custom map: planet %s has %s; it is left inactive.", entry.name.c_str(),
                       star == nullptr ? "no known star" : "no free place at its star");
        }
        // The conditional applies to the whole "and": a planet is active only if it got a place at
        // its star and its tile is on the map.
        planet->SetActive(placed && CustomMapTileOnMap(galaxy, entry.x, entry.y) ? 1 : 0);
        if (placed) {
            planet->SetStarId(star->GetId());
        }
        // Named by the map (its display name, else its own name), else after its star with the
        // roman numeral of its place, as every generated planet is.
        std::string name = entry.customName && !entry.displayName.empty() ? entry.displayName : entry.name;
        // A placed planet without a custom name is named after its star even if the map names it:
        // place 2 gives the star's name and "III". An unplaced one has no numeral to take and
        // keeps the map's name.
        if (placed && (!entry.customName || name.empty())) {
            const std::string starName = star->GetBaseName().empty() ? star->GetName() : star->GetBaseName();
            name = starName + " " + FormatRomanNumeral(place + 1);
        }
        planet->SetNameAndBase(name);
        // A planet the map gives no influence gets a little of its own; the planet types carry no
        // base influence, so that is the draw alone.
        planet->SetBaseInfluence(entry.influence != 0 ? entry.influence : DrawUpTo(4));
        // A map's own surface: its height map and texture, both named; otherwise one is generated.
        // Names that would leave the game's folders are refused.
        if (!entry.heightMap.empty() && !entry.texture.empty()) {
            // Both names are tested before either is set, so a planet never gets a map's height
            // map without its texture.
            if (IsSafeDataPath(entry.heightMap) && IsSafeDataPath(entry.texture)) {
                planet->SetTerrainFile(entry.heightMap.c_str());
                planet->SetTextureFile(entry.texture.c_str());
                planet->SetCustomPlanet(1);
            } else {
                DebugError("Custom map: planet %s names a surface outside the game's folders; it is generated.",
                           entry.name.c_str());
            }
        }
        // Owners: a map player below 11 (13 on an expansion map) plays its own slot; the
        // KeshVarins' player plays slot 23; anything else leaves the planet unowned.
        const int32_t limit = map.info.expansionMap ? 13 : 11;
        // Worked through for a map without the expansion: owner 10 keeps slot 10; owner 11 goes to
        // the KeshVarin slot if that player's race is theirs; owner 12 with the race "Ruv" leaves
        // the planet at -1. A player below the limit keeps its number whatever its race.
        int32_t owner = -1;
        if (entry.owner >= 0 && entry.owner < limit) {
            owner = entry.owner;
        } else if (entry.owner >= 0 && CustomMapSlotOfPlayer(map, entry.owner) == kKeshVarinCivSlot) {
            owner = kKeshVarinCivSlot;
            galaxy.mapGivesKeshVarinPlanets = 1;
        }
        planet->SetOwner(owner);
        // An unowned homeworld is a start planet: a civilization the map gives no planets of its
        // own starts there.
        if (entry.homeworld) {
            planet->SetHomeworld(1, 0);
            // A homeworld on a predefined star system (its star or the planet itself named like
            // one) makes its star its owner's home star: the galaxy's creation gives it the system.
            if (placed && owner >= 0 && owner < kMaxMajorCivs &&
                (FindCustomStarSystem(entry.star) != nullptr || FindCustomStarSystemOfPlanet(entry.name) != nullptr)) {
                // The owner was tested against both ends of the table before it is used as an
                // index, since -1 cast to size_t would be far out of range. If an owner has
                // several such homeworlds, the last one read decides the star.
                galaxy.reservedStartStars[static_cast<size_t>(owner)] = star;
            }
        }
        // The satellite's look is drawn; a ring keeps the map's orbit as its inner edge and the
        // satellite's size as its width.
        if (entry.satellite) {
            if (entry.ring) {
                planet->SetRing(1, DrawUpTo(kRingStyles - 1));
                // Values 0 and 1 are the inner and outer edge, and value 2 repeats the inner one.
                // Orbit 40 with size 15 gives 40, 55 and 40. For a moon these numbers are not
                // passed on.
                planet->SetRingValue(0, entry.orbit);
                planet->SetRingValue(1, entry.orbit + entry.satelliteSize);
                planet->SetRingValue(2, entry.orbit);
            } else {
                planet->SetMoon(1, DrawUpTo(kMoonStyles - 1));
            }
        }
        planet->UpdateSector();
        if (mapper != nullptr && planet->IsActive()) {
            mapper->MarkTilesOccupied(entry.x, entry.y, 0);
        }
    }
    return true;
}

bool LoadCustomMapResources(classGalaxy& galaxy, const std::string& path) {
    CustomMapDocument map;
    if (!ReadCustomMapFile(path, map)) {
        return false;
    }
    CSectorMapper* mapper = GetGlobalSectorMapper();
    // The map's own count holds, as far as the table reaches.
    const int32_t limit = std::min(std::max(map.info.resources, 0), static_cast<int32_t>(galaxy.resources.size()));
    // Counts the resources created, not the entries read. Entries with an unknown type or off the
    // map use no index, so the ids have no gaps: if entry 1 of five is skipped, entries 0, 2, 3
    // and 4 get ids 0 to 3.
    int32_t index = 0;
    for (const CustomMapResource& entry : map.resources) {
        // Tested before the entry itself is looked at, so the message appears as soon as any entry
        // is left over, even one that would have been skipped.
        if (index >= limit) {
            DebugError("Custom map: more resources than the map counts or the galaxy holds; the rest are left out.");
            break;
        }
        classResourceType* type = galaxy.FindResourceType(entry.type);
        if (type == nullptr || !CustomMapTileOnMap(galaxy, entry.x, entry.y)) {
            continue;
        }
        auto* resource = new classResource;
        resource->SetId(index);
        resource->SetSectorMapper(mapper);
        resource->SetResourceType(type);
        resource->SetPosition(TileCentre(entry.x, entry.y));
        resource->SetActive(1);
        resource->UpdateSector();
        delete galaxy.resources[static_cast<size_t>(index)];
        galaxy.resources[static_cast<size_t>(index)] = resource;
        if (mapper != nullptr) {
            mapper->MarkTilesOccupied(entry.x, entry.y, 0);
        }
        ++index;
    }
    // Set after the loop, because skipped entries can leave fewer resources than the map counts.
    galaxy.resourceCount = index;
    return true;
}

bool LoadCustomMapAscensionCrystals(classGalaxy& galaxy, const std::string& path) {
    CustomMapDocument map;
    if (!ReadCustomMapFile(path, map)) {
        return false;
    }
    CSectorMapper* mapper = GetGlobalSectorMapper();
    // The count is fixed before the loop because the loop uses it as its limit. It is not lowered
    // afterwards if crystals are left out.
    galaxy.crystalCount = std::clamp(map.info.crystals, 0, kMaxCrystals);
    for (const auto& [x, y] : map.crystals) {
        if (galaxy.nextCrystalId >= galaxy.crystalCount || !CustomMapTileOnMap(galaxy, x, y)) {
            continue;
        }
        CAscensionCrystal* crystal = galaxy.CreateAscensionCrystal();
        if (crystal == nullptr) {
            break;
        }
        crystal->SetPosition(TileCentre(x, y));
        crystal->UpdateSector();
        // The crystal's own id, given when it was created, picks the table entry; its position in
        // the map's list does not, because entries off the map are skipped.
        delete galaxy.crystals[static_cast<size_t>(crystal->GetId())];
        galaxy.crystals[static_cast<size_t>(crystal->GetId())] = crystal;
        if (mapper != nullptr) {
            mapper->MarkTilesOccupied(x, y, 0);
        }
    }
    return true;
}

bool LoadCustomMapAsteroidFields(classGalaxy& galaxy, const std::string& path) {
    CustomMapDocument map;
    if (!ReadCustomMapFile(path, map)) {
        return false;
    }
    CSectorMapper* mapper = GetGlobalSectorMapper();
    // The map's own count holds; fields past it, or past the table, are left out.
    const size_t count =
        std::min<size_t>({map.asteroidFields.size(), static_cast<size_t>(std::max(map.info.asteroidFields, 0)),
                          galaxy.asteroidFields.size()});
    // One counter for each entry of the star table, indexed by star id, so that fields at the same
    // star are numbered separately from those at other stars.
    std::vector<int32_t> fieldsAtStar(galaxy.stars.size(), 0);
    for (size_t i = 0; i < count; ++i) {
        const CustomMapAsteroidField& entry = map.asteroidFields[i];
        auto* field = new CAsteroidField;
        field->SetId(static_cast<int32_t>(i));
        field->SetSectorMapper(mapper);
        field->SetPosition(TileCentre(entry.x, entry.y));
        field->SetAsteroidCount(entry.asteroids);
        field->SetSeed(entry.seed);
        const char* label = GameString("Common", "AsteroidField");
        classStar* star = nullptr;
        for (int32_t s = 0; s < galaxy.starCount && star == nullptr; ++s) {
            classStar* candidate = galaxy.stars[static_cast<size_t>(s)];
            // The test for an empty name keeps a field without a star from matching a star whose
            // key is empty.
            if (candidate != nullptr && !entry.star.empty() && candidate->GetUniqueKey() == entry.star) {
                star = candidate;
            }
        }
        std::string name;
        if (star != nullptr) {
            field->SetStar(star);
            // The counter is raised before it is used, so a star's first field is number 1. A
            // field with a custom name raises it too: if the first of two fields has its own name,
            // the second is still number 2.
            name = FormatText("%s %s %d", star->GetName().c_str(), label,
                              ++fieldsAtStar[static_cast<size_t>(star->GetId())]);
        } else {
            // Without a star the field's index in the table is the number, counted from 0 over all
            // fields, so the fifth field gets 4.
            name = FormatText("%s %d", label, static_cast<int32_t>(i));
        }
        if (entry.customName) {
            const std::string& own = entry.displayName.empty() ? entry.name : entry.displayName;
            // The generated name stays when the map asks for a custom name but gives neither a
            // display name nor a name.
            name = own.empty() ? name : own;
        }
        field->SetName(name);
        field->SetActive(CustomMapTileOnMap(galaxy, entry.x, entry.y) ? 1 : 0);
        field->UpdateSector();
        delete galaxy.asteroidFields[i];
        galaxy.asteroidFields[i] = field;
        if (mapper != nullptr && field->IsActive()) {
            mapper->MarkTilesOccupied(entry.x, entry.y, 0);
        }
    }
    // Fields off the map are included: they keep their table entry and are inactive, whereas
    // resources off the map are not created at all.
    galaxy.asteroidFieldCount = static_cast<int32_t>(count);
    return true;
}
