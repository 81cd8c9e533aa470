// The pictures a planet screen draws for a tile (terrain query picture, construction and agent
// overlays, district bonus icons) and the colour-scheme values the planet graphics need. All names
// are relative paths for the game's file system; nothing is loaded here.
#include "Core/ModelHooks.h"
#include "Foundation/CoreRandom.h"
#include "Planets/PlanetDescriptions.h"
#include "Planets/PlanetSurface.h"
#include "Platform/Os/Paths.h"

namespace {
// Both folder names end in a separator because file names are appended straight onto them.
constexpr const char* kTerrainFolder = ".\\gfx\\Terrain\\";
constexpr const char* kBonusFolder = "Gfx\\PlanetBonuses\\";
constexpr const char* kAgentOverlay = "Gfx/Improvements/Planet_Spy_Overlay_Large.png";
constexpr const char* kAgentTargetHighlight = "Gfx/Terrain/GreenHighlight.png";

// The terrain value is the index into the table, so the entries must stay in the order of the
// terrain classes. Classes may share a picture: values 3 and 5 both give Foothills_Query.png. A
// value outside the table gives null, which the caller must test.
const char* DefaultQueryPicture(int32_t terrain) {
    static constexpr const char* kPictures[kTerrainClassCount] = {
        "Prairie_Query.png",  "Tundra_Query.png",    "Swamp_Query.png",  "Foothills_Query.png",
        "Jungle_Query.png",   "Foothills_Query.png", "Jungle_Query.png", "Water_Query.png",
        "Mountain_Query.png", "Wasteland_Query.png", "Desert_Query.png",
    };
    return terrain >= 0 && terrain < kTerrainClassCount ? kPictures[terrain] : nullptr;
}
} // namespace

// The colour scheme's own picture comes first, and is returned only when the resource lookup finds
// it and the file exists. Otherwise the stock picture for the terrain is used. Without a surface
// there is no scheme to ask, so the stock picture is used at once.
std::string GetTileQueryImagePath(IPlanetSurface* surface, int32_t x, int32_t y) {
    std::string name;
    IInterfaceHooks& graphics = InterfaceHooks();
    const int32_t terrain = surface ? surface->GetTerrain(x, y) : kTerrainLowAltUnusable;
    if (surface != nullptr) {
        const std::string scheme = surface->GetColorSchemeName();
        if (!scheme.empty()) {
            graphics.GetTerrainQueryPicture(scheme, terrain, name);
        }
        if (!name.empty()) {
            std::string path = graphics.FindResourceFile(kTerrainFolder + name);
            // Forgetting the name matters when the terrain has no stock picture: the unfound name
            // would otherwise end up in the path built below.
            if (path.empty()) {
                name.clear();
            }
            if (!name.empty() && os::FileExists(path)) {
                return path;
            }
        }
    }
    if (const char* picture = DefaultQueryPicture(terrain)) {
        name = picture;
    }
    const std::string path = kTerrainFolder + name;
    const std::string known = graphics.FindResourceFile(path);
    // If the lookup finds nothing, the plain relative path is returned, so the result is not empty
    // even when no such file was found.
    return known.empty() ? path : known;
}

// An agent on the tile wins over the target highlight, so a tile that qualifies for both shows the
// agent.
std::string CPlanetSurface::GetTileOverlay(int32_t x, int32_t y) {
    const PlanetTile* tile = Tile(x, y);
    if (tile == nullptr) {
        return {};
    }
    if (tile->agentPresent) {
        return kAgentOverlay;
    }
    if (m_highlightAgentTargets && tile->improvement && tile->improvement->CanHaveAgents()) {
        return kAgentTargetHighlight;
    }
    return {};
}

// The tile's own improvement decides first. A different improvement queued for the same position
// means that an upgrade is waiting over the one that stands there.
std::string CPlanetSurface::GetConstructionOverlay(int32_t x, int32_t y) {
    IPlanetImprovement* improvement = GetImprovement(x, y);
    if (improvement == nullptr) {
        return {};
    }
    if (improvement->GetState() == kImprovementQueued) {
        return std::string(kBonusFolder) + "Building_Overlay.png";
    }
    IPlanetImprovement* queued = FindQueuedAt({x, y});
    if (queued != nullptr && queued != improvement) {
        return std::string(kBonusFolder) + "Upgrading_Overlay.png";
    }
    return {};
}

std::string CPlanetSurface::GetDistrictBonusImage(int32_t x, int32_t y) const {
    const int32_t code = GetDistrictBonus(x, y);
    if (!InGrid(x, y) || code == 0) {
        return {};
    }
    // A code without a name yields the folder alone.
    const auto& names = PlanetRules().districtBonusImages;
    const auto found = names.find(code);
    return kBonusFolder + (found != names.end() ? found->second : std::string());
}

std::string CPlanetSurface::GetColorSchemeName() const {
    const PlanetDescription* description = FindPlanetDescription(m_descriptionName);
    return description ? description->colorSchemeName : std::string();
}

// The colours count only when the answer is true; without a scheme the hooks are not asked.
bool CPlanetSurface::GetSurfaceLightColor(uint8_t& r, uint8_t& g, uint8_t& b) const {
    const std::string scheme = GetColorSchemeName();
    return !scheme.empty() && InterfaceHooks().GetSurfaceLightColor(scheme, r, g, b);
}

// On false, ground and horizon keep what the caller put in them.
bool CPlanetSurface::PickInvasionTextures(std::string& ground, std::string& horizon) const {
    const std::string scheme = GetColorSchemeName();
    std::vector<std::pair<std::string, std::string>> pairs;
    if (scheme.empty() || !InterfaceHooks().GetInvasionTextures(scheme, pairs) || pairs.empty()) {
        return false;
    }
    // The surface's seed picks, so the same surface always answers the same pair.
    CCoreRandomSimple random(m_seed);
    // The empty list was turned away above, so there is at least one pair to index. Three pairs
    // give an index from 0 to 2.
    const auto& chosen = pairs[random.Below(static_cast<uint32_t>(pairs.size()))];
    ground = chosen.first;
    horizon = chosen.second;
    return true;
}
