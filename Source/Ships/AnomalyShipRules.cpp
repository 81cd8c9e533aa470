// The anomaly rules that look at the arriving ship: which outcomes it may meet and where a jump
// throws it.
#include "Galaxy/Anomaly.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/RuntimeRandom.h"
#include "Foundation/SavedImage.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/SectorMapper.h"
#include "Rules/AnomalyType.h"
#include "Ships/StarShip.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The race whose civilization the anomaly monsters belong to.
constexpr int32_t kAnomalyMonsterRace = 29;

// How often the current player's jump draws a tile before it keeps the last one.
constexpr int32_t kJumpDraws = 1000;

int32_t TilesPerSector(const classGalaxy& galaxy) {
    return galaxy.sectorsAcross > 0 ? galaxy.tilesAcross / galaxy.sectorsAcross : 15;
}

} // namespace

bool classAnomaly::IsDefinitionAllowed(const AnomalyType* definition, const classStarShip* ship) const {
    if (definition == nullptr) {
        return false;
    }
    const classGalaxy* galaxy = GetGalaxy();
    switch (definition->type) {
    case kAnomalyNeverOffered:
        return false;
    case kAnomalyJump: {
        if (ship == nullptr || ship->GetOwner() != g_currentPlayer || galaxy == nullptr) {
            return true;
        }
        // The current player jumps only once it has explored a sector of the map.
        const int32_t sectors = std::clamp(galaxy->sectorsAcross, 0, kMaxSectors);
        for (int32_t i = 0; i < sectors; ++i) {
            for (int32_t j = 0; j < sectors; ++j) {
                if (galaxy->sectorExplored[i][j] == 1) {
                    return true;
                }
            }
        }
        return false;
    }
    case kAnomalyMonster:
        return galaxy != nullptr && galaxy->GetCivilizationByRace(kAnomalyMonsterRace) != nullptr;
    default:
        return true;
    }
}

PathTile classAnomaly::DrawJumpTile(const classStarShip* ship) const {
    const classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || galaxy->tilesAcross <= 0) {
        return PathTile{0, 0};
    }
    const int32_t width = galaxy->tilesAcross;
    const int32_t perSector = std::max(TilesPerSector(*galaxy), 1);
    PathTile tile;
    for (int32_t draw = 0; draw < kJumpDraws; ++draw) {
        tile.column = RuntimeRand() % width;
        tile.row = RuntimeRand() % width;
        if (ship == nullptr || ship->GetOwner() != g_currentPlayer) {
            break;
        }
        // The sector of the drawn tile, which stays inside the table on every map.
        const int32_t sx = std::min(tile.column / perSector, kMaxSectors - 1);
        const int32_t sy = std::min(tile.row / perSector, kMaxSectors - 1);
        if (galaxy->sectorExplored[sx][sy] != 0 || ship->IsTileInRange(tile.column, tile.row, false)) {
            break;
        }
    }
    return tile;
}
