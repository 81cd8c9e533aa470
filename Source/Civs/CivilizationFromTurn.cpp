// The civilization's culture share, read by the turn engine, and the home planet an event's new
// civilization settles.
#include "Civs/Civilization.h"

#include "Galaxy/AscensionCrystal.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/ZocMap.h"

namespace {
constexpr int32_t kEventHomePopulation = 1000;
}

ZocTileCounts CountZocTiles() {
    ZocTileCounts counts;
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    if (mapper == nullptr) {
        return counts;
    }
    const CZocMap& zoc = mapper->GetZocMap();
    const int32_t across = zoc.GetTilesAcross();
    const int32_t down = zoc.GetTilesDown();
    if (across <= 0 || down <= 0) {
        return counts;
    }
    counts.all = static_cast<int64_t>(across) * down;
    // Column by column: the order the map keeps its cells in.
    for (int32_t column = 0; column < across; ++column) {
        for (int32_t row = 0; row < down; ++row) {
            const int32_t owner = zoc.GetOwner(column, row);
            if (owner >= 0 && owner < kMaxCivs) {
                ++counts.owned[static_cast<size_t>(owner)];
            }
        }
    }
    return counts;
}

void classCivilization::UpdateCultureShare() {
    UpdateCultureShare(CountZocTiles());
}

void classCivilization::UpdateCultureShare(const ZocTileCounts& counts) {
    const bool counted = counts.all > 0 && slotIndex >= 0 && slotIndex < kMaxCivs;
    cultureShare = counted ? static_cast<int32_t>(counts.owned[static_cast<size_t>(slotIndex)] * 100 / counts.all) : 0;
}

// A home for a civilization that an event brings into the game: the next planet of the galaxy's
// free-planet list (rebuilt first when asked), raised to the quality figure and settled by this
// civilization; null when no planet is free.
classPlanet* classCivilization::ChooseHomePlanet(int32_t quality, int32_t rebuild) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return nullptr;
    }
    classPlanet* planet = galaxy->TakeAvailablePlanet(rebuild, 0, 0);
    if (planet == nullptr) {
        return nullptr;
    }
    if (planet->GetQuality() < quality) {
        planet->SetQuality(quality);
    }
    galaxy->ColonizePlanet(planet, slotIndex, kEventHomePopulation);
    return planet;
}
