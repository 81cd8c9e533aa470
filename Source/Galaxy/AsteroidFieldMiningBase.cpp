// The mining base object: its module chain, target planet and bonus, demolition and saved image.
#include "Galaxy/AsteroidFieldMiningBase.h"

#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/SavedImage.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Rules/MiningBaseModule.h"

#include <algorithm>

namespace {
// The bonus of a planet falls by a tenth for each tile beyond the first, down to a third.
constexpr double kBonusFalloffPerTile = 0.1;
constexpr double kLeastBonusShare = 0.33;

// The next step of a module chain is stored as a name. An empty name marks the end of the chain
// and gives null, just like a missing galaxy or a name that no module has.
CAsteroidFieldMiningBaseModule* FindModule(const std::string& name) {
    const classGalaxy* galaxy = GetGalaxy();
    return galaxy == nullptr || name.empty() ? nullptr : galaxy->FindMiningModuleByName(name.c_str());
}
} // namespace

// Morale and industrial bonuses share yellow; kMiningNone and unknown kinds get white.
MiningColour MiningBonusColour(int32_t kind) {
    switch (kind) {
    case kMiningResearch:
        return {0.0f, 1.0f, 1.0f, 1.0f};
    case kMiningMorale:
    case kMiningIndustrial:
        return {1.0f, 1.0f, 0.0f, 1.0f};
    case kMiningPopulation:
        return {0.0f, 1.0f, 0.0f, 1.0f};
    default:
        return {1.0f, 1.0f, 1.0f, 1.0f};
    }
}

CAsteroidFieldMiningBase::CAsteroidFieldMiningBase() {
    SetKind(kKindMiningBase);
    SetThumbnailPath("Gfx\\Thumbnails\\AsteroidField.png");
}

CAsteroidFieldMiningBase::~CAsteroidFieldMiningBase() {
    if (m_sectorMapper) {
        m_sectorMapper->RemoveMiningBase(this);
    }
}

void CAsteroidFieldMiningBase::SetOwner(int32_t owner) {
    // The old owner must be read before it is overwritten. The first assignment, from -1, does not
    // count as a change; any later call does, even with the same owner.
    if (m_owner != -1) {
        m_ownerChanged = 1;
    }
    m_owner = owner;
}

void CAsteroidFieldMiningBase::UpdateSector() {
    if (m_sectorMapper) {
        m_sectorMapper->UpdateMiningBaseSector(this);
    }
}

// Puts the base at the start of the kind's chain with nothing built. The first CompleteUpgrade
// then builds the base module.
void CAsteroidFieldMiningBase::SetBonusKind(int32_t kind) {
    m_bonusKind = kind;
    m_currentModule = nullptr;
    classGalaxy* galaxy = GetGalaxy();
    m_nextModule = galaxy ? galaxy->GetMiningBaseModule(static_cast<uint32_t>(kind)) : nullptr;
    m_bonusValue = 0;
}

int32_t CAsteroidFieldMiningBase::GetNextModuleCost() const {
    return m_nextModule ? m_nextModule->GetCost() : 0;
}

int32_t CAsteroidFieldMiningBase::GetRemainingUpgradeTurns() const {
    // With 5 turns to complete, progress 3 leaves 2 turns and progress 7 leaves 0.
    return m_nextModule ? std::max(m_nextModule->turnsToComplete - m_upgradeProgress, 0) : 0;
}

const char* CAsteroidFieldMiningBase::GetCurrentModel() const {
    return m_currentModule ? m_currentModule->GetModel().c_str() : nullptr;
}

void CAsteroidFieldMiningBase::SetAsteroidField(const CAsteroidField* field) {
    // Only the id is kept, so the field is looked up in the galaxy at each use and may have gone
    // by then.
    m_asteroidFieldId = field ? field->GetId() : -1;
}

int32_t CAsteroidFieldMiningBase::GetWorkMark(int32_t slot) const {
    return slot >= 0 && slot < kMaxCivs ? m_workMarks[static_cast<size_t>(slot)] : 0;
}

void CAsteroidFieldMiningBase::SetWorkMark(int32_t slot, int32_t mark) {
    if (slot >= 0 && slot < kMaxCivs) {
        m_workMarks[static_cast<size_t>(slot)] = mark;
    }
}

classPlanet* CAsteroidFieldMiningBase::ChooseTargetPlanet(int32_t owner) {
    // The old target is dropped first, so a call without an owner, a galaxy or a matching planet
    // leaves the base with no target rather than a stale one.
    m_targetPlanet = nullptr;
    const classGalaxy* galaxy = GetGalaxy();
    if (owner == -1 || galaxy == nullptr) {
        return nullptr;
    }
    const CAsteroidField* field = galaxy->GetAsteroidField(m_asteroidFieldId);
    // Distances are measured from the field; the base's own position serves only when the field
    // cannot be found.
    const XRObject* from = field ? static_cast<const XRObject*>(field) : this;
    int32_t nearest = 0;
    const int32_t count = std::min(galaxy->planetCount, kMaxPlanets);
    for (int32_t id = 0; id < count; ++id) {
        classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
        if (planet == nullptr || planet->GetOwner() != owner) {
            continue;
        }
        const int32_t distance = from->GetDistanceTo(planet, kMetricChebyshev);
        // The strict comparison keeps the lowest id among equals: planets 3, 5 and 9 at distances
        // 4, 2 and 2 give planet 5.
        if (m_targetPlanet == nullptr || distance < nearest) {
            m_targetPlanet = planet;
            nearest = distance;
        }
    }
    return m_targetPlanet;
}

void CAsteroidFieldMiningBase::CompleteUpgrade() {
    if (m_nextModule == nullptr) {
        return;
    }
    // Bonuses add up along the chain: modules worth 5 and 10 leave the base with 15.
    m_bonusValue += m_nextModule->GetBonus();
    SetThumbnailPath(m_nextModule->GetThumbnail());
    // The finished module must become current before the next line replaces m_nextModule with its
    // successor. After the last module the successor is null, and further calls do nothing.
    m_currentModule = m_nextModule;
    m_nextModule = FindModule(m_currentModule->GetNextModule());
    m_upgradeProgress = 0;
    Notify(kNoticeRebuild);
}

int32_t CAsteroidFieldMiningBase::GetRefundValue() const {
    classGalaxy* galaxy = GetGalaxy();
    if (m_currentModule == nullptr || galaxy == nullptr) {
        return 0;
    }
    int32_t refund = 0;
    // The chain is walked at most once around, should the rules data make it a loop.
    const CAsteroidFieldMiningBaseModule* module = galaxy->GetMiningBaseModule(static_cast<uint32_t>(m_bonusKind));
    // The walk stops at m_nextModule because that one is not built yet. When the chain is complete
    // m_nextModule is null, and the walk runs to the end.
    for (int32_t steps = 0; module != nullptr && module != m_nextModule && steps <= galaxy->miningModuleCount;
         ++steps) {
        // Each cost is halved and rounded down by itself: costs of 25 and 50 refund 12 + 25 = 37.
        refund += module->GetCost() / 2;
        module = FindModule(module->GetNextModule());
    }
    return refund;
}

int32_t CAsteroidFieldMiningBase::GetBonusForPlanet(const classPlanet* planet, int32_t kind, int32_t scaled) const {
    const classGalaxy* galaxy = GetGalaxy();
    if (m_destroyed || planet == nullptr || kind != m_bonusKind || galaxy == nullptr ||
        galaxy->GetAsteroidField(m_asteroidFieldId) == nullptr || m_targetPlanet == nullptr ||
        m_targetPlanet->GetId() != planet->GetId()) {
        return 0;
    }
    if (scaled != 1) {
        return m_bonusValue;
    }
    // A planet on the base's own tile counts as distance 1, so the share never exceeds the full
    // bonus.
    const int32_t distance = std::max(planet->GetDistanceTo(this, kMetricChebyshev), 1);
    // A bonus of 25 at distance 4 has the share 0.7 and gives 17. From distance 8 on the least
    // share applies, so at distance 10 it gives 8.
    const double share = std::max(kLeastBonusShare, 1.0 - kBonusFalloffPerTile * (distance - 1));
    // The conversion cuts off the fraction; the minimum of 1 keeps a small bonus from vanishing
    // with distance.
    return std::max(static_cast<int32_t>(m_bonusValue * share), 1);
}

void CAsteroidFieldMiningBase::Demolish() {
    classGalaxy* galaxy = GetGalaxy();
    // The field has to be found before m_asteroidFieldId is cleared below, as it is needed for
    // both the release and the selection.
    CAsteroidField* field = galaxy ? galaxy->GetAsteroidField(m_asteroidFieldId) : nullptr;
    if (field != nullptr) {
        field->ReleaseMiningBase();
    }
    // A selected base hands the selection to its field, so the map view does not keep a destroyed
    // object selected.
    if (IsSelected()) {
        if (field != nullptr) {
            MapViewHooks().SelectMapObject(field);
        } else {
            MapViewHooks().DeselectMapObjectQuietly();
        }
    }
    m_asteroidFieldId = -1;
    m_bonusKind = 0;
    m_bonusValue = 0;
    m_currentModule = nullptr;
    m_nextModule = nullptr;
    m_underAttack = 0;
    m_upgradeProgress = 0;
    SetActive(0);
    if (m_sectorMapper) {
        m_sectorMapper->RemoveMiningBase(this);
    }
    SetDestroyed(1);
    // Comes last, so the map's bonus lines are updated from a base that is already emptied and
    // destroyed.
    MapViewHooks().UpdateMapBonusLines(this);
}

// Load reads these values in exactly this order, so a change here needs the same change there.
// m_displayValueA and m_ownerChanged are not written.
uint32_t CAsteroidFieldMiningBase::Save(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();
    XRObject::Save(buffer);
    out.Int(m_bonusKind);
    out.Int(m_bonusValue);
    // Modules are saved by internal name and the target planet by id, since pointers mean nothing
    // in a later run. An empty name stands for no module.
    out.Text(m_currentModule ? m_currentModule->GetInternalName() : std::string());
    out.Text(m_nextModule ? m_nextModule->GetInternalName() : std::string());
    out.Int(m_asteroidFieldId);
    out.Int(m_underAttack);
    out.Int(m_targetPlanet ? m_targetPlanet->GetId() : -1);
    out.Int(m_upgradeProgress);
    WriteWorkMarks(out, m_workMarks);
    out.Int(m_displayValueB);
    out.Byte(m_defectionWarning);
    return out.EndBlock(start);
}

bool CAsteroidFieldMiningBase::Load(const uint8_t* bytes, uint32_t count, uint32_t& consumed, int32_t version) {
    ImageReader in(bytes, count);
    bool ok = LoadBaseImage(in, version, "Mining base");
    // Bases that space trucks built were once left without a name: they take the name a new base
    // gets, numbered by their slot, so the news and panels can tell of them.
    if (GetName().empty() && GetId() >= 0) {
        SetName(FormatText("%s %lu", GameString("Common", "AsteroidFieldMiningBase"),
                           static_cast<unsigned long>(GetId() + 1)));
    }
    // The earlier result stands at the end of the condition, so these reads still run after a
    // failure and ok stays false once it is false.
    ok = in.Int(m_bonusKind) && in.Int(m_bonusValue) && ok;
    std::string current;
    std::string next;
    ok = in.Text(current) && in.Text(next) && ok;
    for (auto [name, module] : {std::pair{&current, &m_currentModule}, std::pair{&next, &m_nextModule}}) {
        *module = FindModule(*name);
        // An unknown module name only logs a warning and leaves the pointer null; the load does
        // not fail for it.
        if (*module == nullptr && !name->empty()) {
            DebugMessage("WARNING: Cannot find asteroid field mining base module: %s", name->c_str());
        }
    }
    int32_t targetId = -1;
    ok = in.Int(m_asteroidFieldId) && in.Int(m_underAttack) && in.Int(targetId) && in.Int(m_upgradeProgress) && ok;
    const classGalaxy* galaxy = GetGalaxy();
    // The pointer is taken from the planet table at this moment, so the planets must be in place
    // before the bases are loaded.
    m_targetPlanet = galaxy != nullptr && targetId >= 0 && targetId < kMaxPlanets
                         ? galaxy->planets[static_cast<size_t>(targetId)]
                         : nullptr;
    ok = ReadWorkMarks(in, version, m_workMarks) && ok;
    ok = in.Int(m_displayValueB) && ok;
    // Images written before the warning existed end here; the warning is then off.
    m_defectionWarning = in.Remaining() >= 1 ? in.ReadByte() : 0;
    // Set on failure too, so the caller learns how far the reading came.
    consumed = in.Position();
    UpdateSector();
    if (!ok) {
        DebugError("Mining base image: cut short or claiming more work marks than it holds");
    }
    return ok;
}
