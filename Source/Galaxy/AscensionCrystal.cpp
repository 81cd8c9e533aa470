// The ascension crystal object: its claimant and its saved image.
#include "Galaxy/AscensionCrystal.h"

#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/SavedImage.h"
#include "Galaxy/SectorMapper.h"

// Keeps the crystal's place in the sector mapper up to date and reads and writes its image, which
// holds the base object's data alone. Without a mapper, filing and removal do nothing.
CAscensionCrystal::CAscensionCrystal() {
    SetKind(kKindCrystal);
}

CAscensionCrystal::~CAscensionCrystal() {
    if (m_sectorMapper) {
        m_sectorMapper->RemoveCrystal(this);
    }
}

void CAscensionCrystal::UpdateSector() {
    if (m_sectorMapper) {
        // A claimed crystal passes false even while active, since both conditions must hold.
        m_sectorMapper->UpdateCrystalSector(this, m_claimant == nullptr && IsActive());
    }
}

uint32_t CAscensionCrystal::Save(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();
    XRObject::Save(buffer);
    return out.EndBlock(start);
}

bool CAscensionCrystal::Load(const uint8_t* bytes, uint32_t count, uint32_t& consumed, int32_t version) {
    ImageReader in(bytes, count);
    const bool ok = LoadBaseImage(in, version, "Ascension crystal");
    // Set even when the load fails, so the caller still learns how far reading got.
    consumed = in.Position();
    return ok;
}
