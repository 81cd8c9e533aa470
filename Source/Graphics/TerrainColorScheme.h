// Terrain colour schemes: how a planet surface's heights turn into colours (a ramp of colours by
// height, per-terrain-type overrides with their shadow settings), how far the polar caps reach, the
// colour of the surface light and the invasion screen's backdrops. Read from the
// "TerrainColorSchemes" rule family into one process-wide table keyed by scheme name.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

// One colour of a height ramp; channels as read (not clamped).
struct TerrainColorEntry {
    int32_t red = 0, green = 0, blue = 0;
    float threshold = 0;
    // 1 when the colour takes the generator's shadow factor.
    int32_t shadow = 1;
};

// The terrain types a surface stores per tile; kNoTerrainType is a tile outside the surface.
inline constexpr int32_t kTerrainTypeCount = 11;
inline constexpr int32_t kNoTerrainType = 11;
inline constexpr int32_t kHighAltUnusableTerrain = 8;
inline constexpr int32_t kLowAltUnusableTerrain = 7;

struct TerrainTypeColors {
    std::vector<TerrainColorEntry> overrides;
    float lowestThreshold = 0, highestThreshold = 0;
    float blendFactor = 1.0f;
    float shadowHardness = 10.0f;
    int32_t shadowThrow = 1;
    std::string queryPicture;
    std::string terrainName;
};

struct TerrainColorScheme {
    std::vector<TerrainColorEntry> mainColors;
    std::array<TerrainTypeColors, kTerrainTypeCount> types;
    std::string name = "Scheme 0";
    float polarCapExtent = 0;
    uint8_t lightRed = 255, lightGreen = 255, lightBlue = 255;
    std::vector<std::pair<std::string, std::string>> invasionTextures;
};

// The "TerrainType" text of a type index, and the index of a text (-1 when unknown).
const char* TerrainTypeText(int32_t type);
int32_t TerrainTypeOfText(const char* text);
// A type record with its defaults (query picture and name of the type, shadow 15 and 2 for the high
// unusable ground, 10 and 1 otherwise).
TerrainTypeColors DefaultTerrainTypeColors(int32_t type);

// Walks one "TerrainColorScheme" element and stores the scheme it describes in the table.
class CColorSchemeXMLParser {
public:
    CColorSchemeXMLParser();
    // Begin, one visit per element inside the scheme in document order, end.
    void Walk(const pugi::xml_node& schemeElement);

private:
    void Begin();
    void VisitElement(const pugi::xml_node& element);
    void End();
    void CountColorChild();

    TerrainColorScheme m_scheme;
    std::array<TerrainTypeColors, kTerrainTypeCount> m_types;
    TerrainColorEntry m_pending;
    bool m_override = false;
    int32_t m_currentType = kNoTerrainType;
    int32_t m_pendingChildren = 0;
};

// Reads every "TerrainColorScheme" of the document's "TerrainColorSchemes" child into the table, then
// sorts each scheme's lists by threshold (equal thresholds keep their file order).
void LoadTerrainColorSchemes(const pugi::xml_node& document);
// The scheme of that exact name, null when none.
const TerrainColorScheme* FindTerrainColorScheme(const std::string& name);
// The whole table, and its clear (the tests' reset).
const std::map<std::string, TerrainColorScheme>& TerrainColorSchemeTable();
void ClearTerrainColorSchemes();

// The answers the planet surfaces wait for: false (outputs untouched) for an unknown scheme or a
// terrain type outside 0-10.
bool FindTerrainQueryPicture(const std::string& scheme, int32_t terrain, std::string& picture);
bool FindSurfaceLightColor(const std::string& scheme, uint8_t& r, uint8_t& g, uint8_t& b);
bool FindInvasionTextures(const std::string& scheme, std::vector<std::pair<std::string, std::string>>& pairs);

// Installs the scheme reader as the rules loader's reader of the "TerrainColorSchemes" family, and the
// blending-mask registration as its reader of terrain picture folders.
void InstallTerrainColorSchemeReader();
