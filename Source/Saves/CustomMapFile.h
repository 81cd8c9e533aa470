// Custom map files (".XR2Map"): an XML document that fixes a galaxy's size, stars, planets,
// resources, asteroid fields, crystals and ships, and which race owns which planet. The document
// read whole into plain records, the small questions the set-up screens ask of a map, and the
// loaders that make the galaxy's objects from it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class classGalaxy;

// The map's player races by map player index 0-13.
constexpr int32_t kMapRaceSlots = 14;
// The slot the KeshVarins play in the galaxy, and their map player index.
constexpr int32_t kKeshVarinCivSlot = 23;
constexpr int32_t kKeshVarinPlayer = 13;

struct CustomMapInfo {
    int32_t sectorsAcross = -1;
    int32_t sizeIndex = -1;
    int32_t stars = 0;
    int32_t planets = 0;
    int32_t resources = 0;
    int32_t anomalies = 0;
    int32_t ships = 0;
    int32_t asteroidFields = 0;
    bool homelessPlayers = false;
    bool expansionMap = false;
    std::string title;
    std::string description;
    int32_t players = 0;
    int32_t crystals = 5;
};

struct CustomMapStar {
    std::string name;
    int32_t x = 0;
    int32_t y = 0;
    int32_t type = 0;
    float size = 0.0f;
    float rotationSpeed = 0.0f;
    float pattern = 0.0f;
    float density = 0.0f;
    bool customName = false;
    std::string displayName;
    std::string customDefinition;
};

struct CustomMapPlanet {
    std::string name;
    bool customName = false;
    std::string displayName;
    int32_t x = 0;
    int32_t y = 0;
    int32_t owner = -1;
    int32_t quality = 0;
    int32_t type = 1;
    float size = 0.0f;
    float rotationSpeed = 0.0f;
    int32_t influence = 0;
    std::string star;
    bool homeworld = false;
    bool satellite = false;
    bool ring = false;
    float satelliteSize = 0.0f;
    float orbit = 0.0f;
    float orbitSpeed = 0.0f;
    std::string heightMap;
    std::string texture;
    bool flipVertical = false;
    bool flipHorizontal = false;
    int32_t tileOffset = 0;
};

struct CustomMapAsteroidField {
    int32_t x = 0;
    int32_t y = 0;
    int32_t asteroids = 0;
    int32_t seed = 0;
    std::string name;
    std::string star;
    bool customName = false;
    std::string displayName;
};

struct CustomMapShip {
    std::string name;
    int32_t x = 0;
    int32_t y = 0;
    std::string design;
    int32_t owner = -1;
    std::string displayName;
    std::string planet;
};

struct CustomMapResource {
    int32_t x = 0;
    int32_t y = 0;
    int32_t type = 0;
};

struct CustomMapDocument {
    CustomMapInfo info;
    // The race name of each map player index ("" when none).
    std::array<std::string, kMapRaceSlots> races{};
    std::vector<CustomMapStar> stars;
    std::vector<CustomMapPlanet> planets;
    std::vector<CustomMapResource> resources;
    std::vector<CustomMapAsteroidField> asteroidFields;
    std::vector<CustomMapShip> ships;
    std::vector<std::pair<int32_t, int32_t>> crystals;
};

// Reads the document; false (and an empty document) when the file is no custom map.
bool ReadCustomMapFile(const std::string& path, CustomMapDocument& map);
bool ParseCustomMap(const std::string& text, CustomMapDocument& map);

// The index of a race name in the readers' table ("Human" or "Veduza" for 0), -1 for none.
int32_t CustomMapRaceIndex(const std::string& name);
// The civilization slot a map player index plays: the race's own slot, 23 for the KeshVarins,
// -1 when the map names no race there.
int32_t CustomMapSlotOfPlayer(const CustomMapDocument& map, int32_t player);

// Why the file cannot be played as a custom map: empty when it reads as one, else the key of the
// reason among the "GalaxyWnd" texts (unreadable, empty, or no whole map: cut short or damaged).
std::string CustomMapFileFault(const std::string& path);

// The size of the map: false when it cannot be told.
bool ReadCustomMapSize(const std::string& path, int32_t& sectorsOut, int32_t& sizeIndexOut);
std::string GetCustomMapTitle(const std::string& path);
int32_t CountCustomMapPlayers(const std::string& path);
int32_t ReadCustomMapShipPositions(const std::string& path, std::vector<std::pair<int32_t, int32_t>>& positions);

// A tile read from a map stays on the galaxy's map.
bool CustomMapTileOnMap(const classGalaxy& galaxy, int32_t x, int32_t y);

// The galaxy's objects from the map. Each answers false when the file is no custom map.
bool LoadCustomMapStars(classGalaxy& galaxy, const std::string& path);
bool LoadCustomMapPlanets(classGalaxy& galaxy, const std::string& path);
bool LoadCustomMapResources(classGalaxy& galaxy, const std::string& path);
bool LoadCustomMapAscensionCrystals(classGalaxy& galaxy, const std::string& path);
bool LoadCustomMapAsteroidFields(classGalaxy& galaxy, const std::string& path);

// The ships of the map owner index mapOwner (the map's player of that owner's race, else the
// index itself) made for the civilization in slot: at their planet's orbit, else on their tile; a
// computer player's ship takes a role from its design. Ships of unknown designs or off the map are
// left out. The number made.
int32_t LoadCustomMapShips(classGalaxy& galaxy, const std::string& path, int32_t slot, int32_t mapOwner);

// Which translated names of a localized map to lay over the galaxy: the stars, planets and asteroid
// fields the map made, or the ships it placed (which come later).
enum class CustomMapNames { MapObjects, Ships };
// Gives the objects named in the localized copy at path their display names there; objects the
// galaxy does not hold are skipped. The number renamed.
int32_t ApplyCustomMapDisplayNames(classGalaxy& galaxy, const std::string& path, CustomMapNames which);
