// What a new game needs of the custom map readers: the map's size and the loaders of its stars,
// planets, resources, ascension crystals and asteroid fields. The saved games' library reads the
// map files; the galaxy reaches its readers through the rules link, so the model itself never
// links them.
#pragma once

#include <cstdint>
#include <string>

class classGalaxy;

class ICustomMapRules {
public:
    virtual ~ICustomMapRules() = default;
    // The sectors across and the standard size index (-1 when not standard); false when the map
    // cannot tell its size.
    virtual bool ReadSize(const std::string& path, int32_t& sectorsOut, int32_t& sizeIndexOut) = 0;
    // Each creates the galaxy's objects of one kind from the map (the star loader sizes the
    // galaxy); false when the file is no custom map.
    virtual bool LoadStars(classGalaxy& galaxy, const std::string& path) = 0;
    virtual bool LoadPlanets(classGalaxy& galaxy, const std::string& path) = 0;
    virtual bool LoadResources(classGalaxy& galaxy, const std::string& path) = 0;
    virtual bool LoadAscensionCrystals(classGalaxy& galaxy, const std::string& path) = 0;
    virtual bool LoadAsteroidFields(classGalaxy& galaxy, const std::string& path) = 0;
    // The ships of the map owner index made for the civilization in slot; the number made.
    virtual int32_t LoadShips(classGalaxy& galaxy, const std::string& path, int32_t slot, int32_t mapOwner) = 0;
    // The translated names of the map's localized copy at path laid over the map's stars, planets
    // and asteroid fields (ships false) or over its ships (ships true); the number renamed.
    virtual int32_t ApplyDisplayNames(classGalaxy& galaxy, const std::string& path, bool ships) = 0;
};
