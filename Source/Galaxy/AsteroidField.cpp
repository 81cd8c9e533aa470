// The asteroid field object: its mining kind and the base module of that kind, the building and
// release of its mining base, and its saved image.
#include "Galaxy/AsteroidField.h"

#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/RuntimeRandom.h"
#include "Foundation/SavedImage.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"
#include "Rules/MiningBaseModule.h"

#include <new>

CAsteroidField::CAsteroidField() {
    SetKind(kKindAsteroidField);
    SetThumbnailPath("Gfx\\Thumbnails\\AsteroidField.png");
    // The seed only shapes the field's graphic; it comes from the game's stream (not the clock)
    // so that a game played again from its seed saves the same bytes.
    const int32_t percent = RuntimeRand() % 100;
    m_seed = static_cast<int32_t>(static_cast<double>(percent) * 0.01 * RuntimeRand());
}

CAsteroidField::~CAsteroidField() {
    if (m_sectorMapper) {
        m_sectorMapper->RemoveAsteroidField(this);
    }
}

void CAsteroidField::UpdateSector() {
    if (m_sectorMapper) {
        m_sectorMapper->UpdateAsteroidFieldSector(this, m_miningBaseId == -1);
    }
}

classStar* CAsteroidField::GetStar() const {
    classGalaxy* galaxy = GetGalaxy();
    return galaxy ? galaxy->GetStar(m_starId) : nullptr;
}

void CAsteroidField::SetStar(const classStar* star) {
    m_starId = star ? star->GetId() : -1;
}

int32_t CAsteroidField::GetWorkMark(int32_t slot) const {
    return slot >= 0 && slot < kMaxCivs ? m_workMarks[static_cast<size_t>(slot)] : 0;
}

void CAsteroidField::SetWorkMark(int32_t slot, int32_t mark) {
    if (slot >= 0 && slot < kMaxCivs) {
        m_workMarks[static_cast<size_t>(slot)] = mark;
    }
}

CAsteroidFieldMiningBaseModule* CAsteroidField::GetBaseModule() const {
    classGalaxy* galaxy = GetGalaxy();
    return galaxy ? galaxy->GetMiningBaseModule(static_cast<uint32_t>(m_miningKind)) : nullptr;
}

int32_t CAsteroidField::GetRemainingTurns() const {
    const CAsteroidFieldMiningBaseModule* module = GetBaseModule();
    return module ? std::max(module->turnsToComplete - m_constructionProgress, 0) : 0;
}

int32_t CAsteroidField::GetBaseCost() const {
    const CAsteroidFieldMiningBaseModule* module = GetBaseModule();
    return module ? module->GetCost() : 0;
}

int32_t CAsteroidField::GetRequiredTechId() const {
    const CAsteroidFieldMiningBaseModule* module = GetBaseModule();
    const classGalaxy* galaxy = GetGalaxy();
    if (module == nullptr || galaxy == nullptr || module->GetTechRequirement().empty()) {
        return -1;
    }
    return galaxy->GetTechId(module->GetTechRequirement().c_str(), false);
}

bool CAsteroidField::HasTechRequirement() const {
    const CAsteroidFieldMiningBaseModule* module = GetBaseModule();
    return module != nullptr && !module->GetTechRequirement().empty();
}

CAsteroidFieldMiningBase* CAsteroidField::BuildMiningBase(int32_t owner) {
    m_constructionProgress = 0;
    classGalaxy* galaxy = GetGalaxy();
    if (m_miningKind == kMiningNone || galaxy == nullptr || m_id < 0 || m_id >= kMaxMiningBases) {
        return nullptr;
    }
    // Made by the galaxy, which names it ("Mining Base" and its number): the news tell of it by name.
    CAsteroidFieldMiningBase* base = galaxy->NewMiningBase();
    if (base == nullptr) {
        DebugError("Memory allocation failure while building asteroid field mining base");
        return nullptr;
    }
    SetOwner(owner);
    base->SetOwner(owner);
    base->SetId(m_id);
    base->SetSectorMapper(m_sectorMapper);
    base->SetPosition(m_position);
    base->UpdateSector();
    base->SetBonusKind(m_miningKind);
    base->SetAsteroidField(this);
    base->CompleteUpgrade();

    // A base demolished earlier in the same slot is freed rather than lost.
    CAsteroidFieldMiningBase*& slot = galaxy->miningBases[static_cast<size_t>(m_id)];
    if (slot != nullptr && slot != base) {
        delete slot;
    }
    slot = base;
    ++galaxy->miningBaseCount;
    base->ChooseTargetPlanet(owner);

    if (m_sectorMapper) {
        m_sectorMapper->RemoveAsteroidField(this);
    }
    m_miningBaseId = base->GetId();
    base->SetActive(1);

    if (IsSelected()) {
        MapViewHooks().SelectMapObject(base);
    }
    NotifyInfoChanged();
    MapViewHooks().UpdateMapBonusLines(base);
    return base;
}

void CAsteroidField::ReleaseMiningBase() {
    m_miningBaseId = -1;
    SetSectorKey(-1);
    UpdateSector();
    m_constructionProgress = 0;
    SetOwner(-1);
    NotifyInfoChanged();
}

bool ReadWorkMarks(ImageReader& in, int32_t version, std::array<int32_t, kMaxCivs>& marks) {
    marks.fill(0);
    uint32_t count = 0;
    if (!in.ReadCount(count, 4)) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t value = in.ReadInt();
        if (version <= kLastVersionWithWorkSlotLists) {
            // Older images list the slots that had a worker; slots outside the table are dropped.
            if (value >= 0 && value < kMaxCivs) {
                marks[static_cast<size_t>(value)] = 1;
            }
        } else if (i < static_cast<uint32_t>(kMaxCivs)) {
            marks[i] = value;
        }
    }
    return !in.Failed();
}

void WriteWorkMarks(ImageWriter& out, const std::array<int32_t, kMaxCivs>& marks) {
    out.Int(kMaxCivs);
    for (int32_t mark : marks) {
        out.Int(mark);
    }
}

uint32_t CAsteroidField::Save(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();
    XRObject::Save(buffer);
    for (int32_t value : {m_starId, m_miningKind, m_miningBaseId, m_asteroidCount, m_seed, m_constructionProgress}) {
        out.Int(value);
    }
    WriteWorkMarks(out, m_workMarks);
    return out.EndBlock(start);
}

bool CAsteroidField::Load(const uint8_t* bytes, uint32_t count, uint32_t& consumed, int32_t version) {
    ImageReader in(bytes, count);
    bool ok = LoadBaseImage(in, version, "Asteroid field");
    for (int32_t* value :
         {&m_starId, &m_miningKind, &m_miningBaseId, &m_asteroidCount, &m_seed, &m_constructionProgress}) {
        ok = in.Int(*value) && ok;
    }
    ok = ReadWorkMarks(in, version, m_workMarks) && ok;
    consumed = in.Position();
    // Filed again now that the mining base id is known: a field under a base leaves its bucket.
    if (m_sectorMapper) {
        m_sectorMapper->RemoveAsteroidField(this);
    }
    UpdateSector();
    if (!ok) {
        DebugError("Asteroid field image: cut short or claiming more work marks than it holds");
    }
    return ok;
}
