// The data that planet surfaces are made from: the planet descriptions (elevation band, class
// range, enhancement potential and colour scheme, from the "PlanetDescriptions" rule files), the
// height-map files of the "HeightMaps" folders sorted into nine lists by planet kind, the texture
// pickers that choose a planet's height map and texture from those lists, and the district bonus
// icon names. Filled while the rule data load and only read afterwards.
#pragma once

#include <pugixml.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class FileRegistry;

struct PlanetDescription {
    std::string name;
    std::string colorSchemeName;
    // Defaults for a description that lacks the elements: those of a surface without description.
    float usableElevationLow = 0.3f;
    float usableElevationHigh = 0.8f;
    float enhancementPotential = 0.0f;
    int32_t reserved = 0;
    int32_t classLow = 0;
    int32_t classHigh = 0;
};

// Planet classes a description may name.
constexpr int32_t kMaxPlanetClass = 36;

// The nine height-map lists, in the order ScanHeightMaps fills them.
enum class HeightMapSet : int32_t {
    Barren,
    HeavyGravity,
    Toxic,
    Oceanic,
    Radioactive,
    Poor,
    Medium,
    Good,
    Great,
};
constexpr int32_t kHeightMapSetCount = 9;

struct PlanetRuleTables {
    std::map<std::string, PlanetDescription> descriptionsByName;
    // Entries of one class keep their insertion order.
    std::multimap<int32_t, PlanetDescription> descriptionsByClass;
    std::array<std::vector<std::string>, kHeightMapSetCount> heightMaps;
    std::string heightMapFolder;
    std::map<int32_t, std::string> districtBonusImages;
};

PlanetRuleTables& PlanetRules();
// The bare height-map file name to full path registry.
FileRegistry& HeightMapRegistry();
// Empties every table (the model reset).
void ResetPlanetRules();

// Reads one planet-description document (its "PlanetDescriptions" element) into the tables, then
// sets the district bonus icon names. Always 0.
int32_t ReadPlanetDescriptions(pugi::xml_node root);
// Adds the height maps of a folder (and its sub-folders) to the registry and the nine lists.
void ScanHeightMaps(const std::string& folder, bool reset);
void InitDistrictBonusImages();
// The description of that name, or null.
const PlanetDescription* FindPlanetDescription(const std::string& name);

// The texture pickers: a random height map of the set (rand() of the game's stream) and the
// texture "gfx\planets\<name up to its second underscore>.png". An empty set empties both names
// and logs a warning.
void PickDefaultTerrain(HeightMapSet set, std::string& texture, std::string& heightMap);
void PickBarrenPlanetTextures(std::string& texture, std::string& heightMap);
void PickRadioactivePlanetTextures(std::string& texture, std::string& heightMap);
void PickOceanicPlanetTextures(std::string& texture, std::string& heightMap);
void PickToxicPlanetTextures(std::string& texture, std::string& heightMap);
void PickHeavyGravityPlanetTextures(std::string& texture, std::string& heightMap);
void PickPoorPlanetTextures(std::string& texture, std::string& heightMap);
void PickMediumPlanetTextures(std::string& texture, std::string& heightMap);
void PickGoodPlanetTextures(std::string& texture, std::string& heightMap);
void PickGreatPlanetTextures(std::string& texture, std::string& heightMap);
// The texture name a height-map file name gives.
std::string TextureNameOfHeightMap(const std::string& heightMap);
