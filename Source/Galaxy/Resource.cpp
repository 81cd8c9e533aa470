// The galactic resource object and its saved image.
#include "Galaxy/Resource.h"

#include "Foundation/DebugLog.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/SavedImage.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/SectorMapper.h"
#include "Rules/ResourceType.h"

// Ties a resource on the map to its type, to the starbase claiming it and to the sector mapper's
// filing. The claim and the type are held differently: the starbase is kept as an id and looked up
// at each request, while the type is saved by id and turned back into a pointer on loading.
classResource::classResource() {
    SetKind(kKindResource);
}

classResource::~classResource() {
    if (m_sectorMapper) {
        m_sectorMapper->RemoveResource(this);
    }
}

void classResource::UpdateSector() {
    if (m_sectorMapper) {
        m_sectorMapper->UpdateResourceSector(this, m_claimingStarbaseId == -1);
    }
}

classStarShip* classResource::GetClaimingStarbase() const {
    classGalaxy* galaxy = GetGalaxy();
    return m_claimingStarbaseId == -1 || galaxy == nullptr ? nullptr : galaxy->FindShip(m_claimingStarbaseId);
}

uint32_t classResource::Save(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();
    XRObject::Save(buffer);
    // A resource without a type writes -1 and 0, so the block has the same fields either way.
    out.Int(m_type ? m_type->id : -1);
    out.Int(m_type ? m_type->type : 0);
    return out.EndBlock(start);
}

bool classResource::Load(const uint8_t* bytes, uint32_t count, uint32_t& consumed, int32_t version) {
    ImageReader in(bytes, count);
    bool ok = LoadBaseImage(in, version, "Resource");
    int32_t typeId = -1;
    int32_t typeValue = 0;
    // The type's own value is carried for older readers and not used.
    ok = in.Int(typeId) && in.Int(typeValue) && ok;
    consumed = in.Position();
    const classGalaxy* galaxy = GetGalaxy();
    // This runs even after a failed read, and without a galaxy it clears any type set before.
    m_type = galaxy ? galaxy->FindResourceType(typeId) : nullptr;
    if (!ok) {
        DebugError("Resource image: cut short");
    }
    return ok;
}
