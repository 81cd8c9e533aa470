// The anomaly object: its definition and name, which outcomes may befall a ship's owner, where a
// jumping ship goes, and its saved image.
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

classAnomaly::classAnomaly() {
    SetKind(kKindAnomaly);
}

classAnomaly::~classAnomaly() {
    if (m_sectorMapper) {
        m_sectorMapper->RemoveAnomaly(this);
    }
}

void classAnomaly::UpdateSector() {
    if (m_sectorMapper) {
        m_sectorMapper->UpdateAnomalySector(this);
    }
}

void classAnomaly::AssignDefinition(AnomalyType* definition) {
    m_definition = definition;
    const classGalaxy* galaxy = GetGalaxy();
    const int32_t model = definition ? std::atoi(definition->model) : 0;
    const int32_t variants = galaxy ? galaxy->GetAnomalyVariantCount(model) : 1;
    const int32_t variant = RuntimeRand() % variants;
    const std::string graphic = FormatText("Anomaly%u%u", model, variant);
    SetName(FormatText("%s %lu", graphic.c_str(), m_id));
}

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

bool classAnomaly::ChooseAllowedDefinition(const classStarShip* ship) {
    if (IsDefinitionAllowed(m_definition, ship)) {
        return true;
    }
    const classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return false;
    }
    const int32_t count = std::min(galaxy->anomalyTypeCount, kMaxAnomalyTypes);
    // The draws go on until an allowed definition comes up; they are only started when the table
    // holds one, so that they end.
    const bool anyAllowed = std::any_of(galaxy->anomalyTypes.begin(), galaxy->anomalyTypes.begin() + count,
                                        [&](const AnomalyType* type) { return IsDefinitionAllowed(type, ship); });
    if (!anyAllowed) {
        return false;
    }
    while (!IsDefinitionAllowed(m_definition, ship)) {
        AssignDefinition(galaxy->anomalyTypes[static_cast<size_t>(RuntimeRand() % count)]);
    }
    return true;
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

PathTile classAnomaly::ChooseJumpDestination() const {
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    PathTile tile{0, 0};
    if (mapper == nullptr || !mapper->GetRandomFreeTile(-1, tile.column, tile.row)) {
        return PathTile{0, 0};
    }
    return tile;
}

uint32_t classAnomaly::Save(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();
    XRObject::Save(buffer);
    out.UInt(kAnomalyNameWidth);
    out.FixedText(m_definition ? m_definition->internalName : "", kAnomalyNameWidth);
    return out.EndBlock(start);
}

bool classAnomaly::Load(const uint8_t* bytes, uint32_t count, uint32_t& consumed, int32_t version) {
    ImageReader in(bytes, count);
    bool ok = LoadBaseImage(in, version, "Anomaly");
    // A name wider than the field keeps what fits; the width is checked against the bytes left.
    const uint32_t width = in.ReadUInt();
    char name[kAnomalyNameWidth]{};
    ok = in.FixedText(name, sizeof name, width) && ok;
    consumed = in.Position();
    m_definition = nullptr;
    if (classGalaxy* galaxy = GetGalaxy()) {
        m_definition = galaxy->FindAnomalyTypeByName(name);
        if (m_definition == nullptr) {
            m_definition = galaxy->PickRandomAnomalyType();
        }
    }
    if (!ok) {
        DebugError("Anomaly image: cut short");
    }
    return ok;
}
