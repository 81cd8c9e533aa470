// The civilization's territory share: its part of the galaxy's tiles by the zones of control.
#include "Civs/Civilization.h"

#include "Galaxy/Galaxy.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/ZocMap.h"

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
    // The map keeps its counts between changes of the owners.
    const std::array<int64_t, kZocLayers> owned = zoc.CountOwnedTiles();
    for (int32_t layer = 0; layer < kZocLayers && layer < kMaxCivs; ++layer) {
        counts.owned[static_cast<size_t>(layer)] = owned[static_cast<size_t>(layer)];
    }
    return counts;
}

void classCivilization::CalcTerritoryShare() {
    CalcTerritoryShare(CountZocTiles());
}

void classCivilization::CalcTerritoryShare(const ZocTileCounts& counts) {
    const bool counted = counts.all > 0 && slotIndex >= 0 && slotIndex < kMaxCivs;
    territoryShare =
        counted ? static_cast<int32_t>(counts.owned[static_cast<size_t>(slotIndex)] * 100 / counts.all) : 0;
}
