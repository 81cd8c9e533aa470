/*
 * Builds custom maps by calling the document's own setters and random passes in a fixed order. The
 * recipe list and the name test in the builder share one file-name constant, so a further map
 * needs an entry in one and a branch in the other. An unknown name leaves the document untouched.
 */
#include "ContentMaps.h"

#include "MapDocument.h"
#include "MapObjects.h"

namespace {
constexpr const char* kCrossroadsFile = "Crossroads.XR2Map";
constexpr int32_t kCrossroadsPlayers = 4;
constexpr int32_t kCrossroadsSize = 1;
constexpr uint32_t kCrossroadsSeed = 4711;

// Four homeworlds, one in each corner quarter: the best planet of each quarter.
void PlaceCornerHomeworlds(CXRMap& map, int32_t players) {
    const int32_t midX = map.GetTileColumns() / 2;
    const int32_t midY = map.GetTileRows() / 2;
    for (int32_t slot = 0; slot < players; ++slot) {
        // Bit 0 picks the right half and bit 1 the lower half, so slot 2 is the bottom left
        // quarter.
        const bool right = (slot & 1) != 0;
        const bool bottom = (slot & 2) != 0;
        CXRPlanet* best = nullptr;
        for (const auto& planet : map.GetPlanets()) {
            if (planet->GetOwner() != -1 || (planet->GetX() >= midX) != right || (planet->GetY() >= midY) != bottom) {
                continue;
            }
            // On equal quality the planet added first stays. A quarter without an unowned planet
            // sets no homeworld.
            if (best == nullptr || planet->GetQuality() > best->GetQuality()) {
                best = planet.get();
            }
        }
        if (best != nullptr) {
            best->SetOwner(slot);
            map.SetHomeworld(slot, best);
        }
    }
}

void BuildCrossroads(CXRMap& map) {
    map.SetMapStyle(2);
    map.SetTilesPerSector(15);
    map.SetMapSize(kCrossroadsSize);
    map.SetTitle("Crossroads");
    map.SetDescription("Four empires start in the four corners of a small cluster. The rich worlds lie in between.");
    // Seeding comes before the first random pass, so each pass draws from a known start.
    map.GetRandom().Seed(kCrossroadsSeed);
    map.RandomizeStars(2);
    map.RandomizePlanets(40);
    map.RandomizeResources();
    PlaceCornerHomeworlds(map, kCrossroadsPlayers);
}
} // namespace

const std::vector<ContentMapRecipe>& ContentMapRecipes() {
    static const std::vector<ContentMapRecipe> recipes = {{kCrossroadsFile, "Crossroads"}};
    return recipes;
}

bool BuildContentMap(const std::string& fileName, CXRMap& map) {
    if (fileName == kCrossroadsFile) {
        BuildCrossroads(map);
        return true;
    }
    return false;
}
