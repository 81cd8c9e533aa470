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

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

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
