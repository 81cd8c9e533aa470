// The planet's links to its surface and its colony: the surface it builds, releases, saves and reads
// back, the tile counts asked of it, and the population and colony figures it passes on.
#include "Galaxy/Planet.h"
#include "Foundation/DebugLog.h"
#include "Foundation/ImageFields.h"
#include "Foundation/MemBuffer.h"
#include "Civs/Civilization.h"
#include "Planets/Colony.h"
#include "Galaxy/Galaxy.h"
#include "Core/ModelHooks.h"
#include "Planets/PlanetSurface.h"
#include "Planets/PlanetImprovement.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"
#include "Ships/StarShip.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

// Ties a planet to a surface that is built only when someone asks for it, and to the colony that
// holds its population. GetSurface builds on demand through BuildSurface, while the tile counts
// and GetGeneratedSurface take what is there and never build. Flip and offset settings live on the
// planet and are passed to the surface once it is generated, so they may be set before or after
// the build. m_surfaceLock guards building, saving and loading the surface. Save and Load walk the
// same field tables in the same order, with the bonuses, the surface block and the later additions
// between them, so a change to one needs the same change in the other.
classPlanet::classPlanet() {
    SetKind(kKindPlanet);
    m_id = -1;
    m_sensorRange = 5;
    m_planningStates.fill(-1);
}

// Setting m_destroyed first makes ReleaseSurface take its path without the lock.
classPlanet::~classPlanet() {
    m_destroyed = 1;
    ReleaseSurface();
}

namespace {

// First file versions that carry these fields.
constexpr int32_t kVersionTerrainMix = 15;

constexpr int32_t kVersionGeneratedFlag = 33;

// Index handed to the civilization's GetAbilityBonus; the answer is added to the planet's own
// percentage in GetEffectiveQuality.
constexpr int32_t kCivUsableTileBonus = 18;

constexpr int32_t kVersionEleventhBonus = 60;

// The two resets differ: the first shuts the surface object down, the second drops this planet's
// reference to it. The order matters, since the object cannot be reached through an empty
// reference. The caller must have checked that the reference is not null.
void ShutDownAndRelease(CoreRef<CPlanetSurface>& surface) {
    surface->Reset();
    surface.Reset();
}

} // namespace

// The planet's flat runs of fields, in their saved order; the steps between them are irregular.
struct PlanetImageLayout {
    // The order of the entries is the order of the bytes in a saved game, so moving, adding or
    // removing one breaks images already written. Save and Load put the planet bonuses between
    // this table and the next.
    static constexpr ImageField<classPlanet> kIdentity[] = {
        FieldOf<classPlanet, &classPlanet::m_name>(), Field<&classPlanet::m_baseName>(),
        FieldOf<classPlanet, &classPlanet::m_id>(),   Field<&classPlanet::m_starId>(),
        Field<&classPlanet::m_colonised>(),           Field<&classPlanet::m_quality>(),
        Field<&classPlanet::m_baseInfluence>(),       TableField<&classPlanet::m_planningCounts>(),
        TableField<&classPlanet::m_planningStates>(),
    };
    static constexpr ImageField<classPlanet> kLooks[] = {
        Field<&classPlanet::m_promptMark>(),
        Field<&classPlanet::m_hasMoon>(),
        Field<&classPlanet::m_hasRing>(),
        Field<&classPlanet::m_moonNumber>(),
        Field<&classPlanet::m_ringNumber>(),
        Field<&classPlanet::m_textA>(),
        Field<&classPlanet::m_textB>(),
        Field<&classPlanet::m_textureFile>(),
        Field<&classPlanet::m_rotationSpeed>(),
        Field<&classPlanet::m_ringValues>(),
        Field<&classPlanet::m_terrainFile>(),
        Field<&classPlanet::m_secondTerrainFile>(),
        FieldOf<classPlanet, &classPlanet::m_hiddenCache>(),
        Field<&classPlanet::m_type>(),
    };
    // Comes after the surface block in the image; the free tile count follows it.
    static constexpr ImageField<classPlanet> kHomeworld[] = {
        Field<&classPlanet::m_moonTextureFile>(),
        Field<&classPlanet::m_ringTextureFile>(),
        Field<&classPlanet::m_homeworldCiv>(),
        Field<&classPlanet::m_homeworldFlag>(),
        // Images before it have no terrain mix; it starts empty.
        TableField<&classPlanet::m_terrainMix>(kVersionTerrainMix),
    };
    // Short images end before any of these; what they leave out starts as zero.
    static constexpr ImageField<classPlanet> kTrailing[] = {
        TrailingField<&classPlanet::m_cloudNumber>(),
        TrailingField<&classPlanet::m_agentsOnPlanet>(),
        TrailingField<&classPlanet::m_agentsPerCiv>(),
        TrailingField<&classPlanet::m_orbitExitValue>(),
    };
};

// Percentages apply to the base quality first, then the colony's flat bonus is added. Quality 10
// with 25 percent and a colony bonus of 1 gives 10 * 125 / 100 = 12, then 13. The civilization's
// share counts only for a colonised planet with a valid owner. A result of 0 keeps BuildSurface
// from building anything.
int32_t classPlanet::GetEffectiveQuality() const {
    int32_t bonus = m_bonus[kBonusUsableTiles];
    int32_t colonyBonus = 0;
    const classColony* colony = m_colonised ? GetColony() : nullptr;
    if (colony != nullptr) {
        colonyBonus = colony->GetAbilityBonus(kBonusPlanetQuality);
        const classGalaxy* galaxy = GetGalaxy();
        if (galaxy && m_owner >= 0 && m_owner < kMaxCivs && galaxy->civs[m_owner]) {
            bonus += galaxy->civs[m_owner]->GetAbilityBonus(kCivUsableTileBonus);
        }
    }
    // With the floor at -99 the factor stays at least 1, so a large penalty cannot turn the
    // product negative.
    bonus = std::max(bonus, -99);
    return std::max(m_quality * (100 + bonus) / 100 + colonyBonus, 0);
}

IPlanetSurface* classPlanet::GetSurfaceInterface() {
    return GetSurface();
}

// May build the surface as a side effect. The test here is made without the lock, and BuildSurface
// repeats it under the lock. When the effective quality is 0 nothing is built, so the answer may
// be null or a surface that is not generated.
CPlanetSurface* classPlanet::GetSurface() {
    if (IsActive() && (!m_surface || !m_surface->IsGenerated())) {
        BuildSurface();
    }
    return m_surface.Get();
}

// The planet keeps the flag in any case, and BuildSurface hands it on later if no generated
// surface exists yet. Only the value 1 means flipped.
void classPlanet::SetFlipVertical(int32_t flag) {
    m_flipVertical = flag;
    if (m_surface && m_surface->IsGenerated()) {
        m_surface->SetFlipVertical(flag == 1);
    }
}

void classPlanet::SetFlipHorizontal(int32_t flag) {
    m_flipHorizontal = flag;
    if (m_surface && m_surface->IsGenerated()) {
        m_surface->SetFlipHorizontal(flag == 1);
    }
}

void classPlanet::SetTileOffset(int32_t offset) {
    m_tileOffset = offset;
    if (m_surface && m_surface->IsGenerated()) {
        m_surface->SetTerrainTileOffset(offset);
    }
}

// Once the surface is generated its own setting is the one that counts; before that the planet's
// stored flag answers.
int32_t classPlanet::GetFlipVertical() const {
    if (m_surface && m_surface->IsGenerated()) {
        return m_surface->GetFlipVertical() ? 1 : 0;
    }
    return m_flipVertical == 1 ? 1 : 0;
}

int32_t classPlanet::GetFlipHorizontal() const {
    if (m_surface && m_surface->IsGenerated()) {
        return m_surface->GetFlipHorizontal() ? 1 : 0;
    }
    return m_flipHorizontal == 1 ? 1 : 0;
}

int32_t classPlanet::GetPopulation() const {
    const classColony* colony = GetColony();
    return colony ? static_cast<int32_t>(colony->population) : 0;
}

// Reads the approval figure the colony has stored, whereas CalcApproval calls the colony's
// GetApproval.
int32_t classPlanet::GetMorale() const {
    const classColony* colony = GetColony();
    return colony ? colony->approval : 0;
}

int32_t classPlanet::CalcApproval() const {
    classColony* colony = GetColony();
    return colony ? colony->GetApproval() : 0;
}

int32_t classPlanet::HasStarport() const {
    const classColony* colony = GetColony();
    return colony && colony->HasStarport() ? 1 : 0;
}

int32_t classPlanet::GetColonyAbilityBonus(int32_t index) const {
    const classColony* colony = GetColony();
    return colony ? colony->GetAbilityBonus(index) : 0;
}

// Takes a percentage of the people who do not approve. With 1000 people at approval 40, 600
// disapprove, and a percent of 50 gives 300. Each division drops its remainder, so small colonies
// can give 0.
int32_t classPlanet::GetPopulationShare(int32_t percent) const {
    const classColony* colony = GetColony();
    if (colony == nullptr) {
        return 0;
    }
    return percent * ((100 - colony->approval) * static_cast<int32_t>(colony->population) / 100) / 100;
}

// Takes no more than the population, which is unsigned and would wrap below zero. A limit of -1
// means no limit. With 500 people, an amount of 800 and a limit of 300, 300 are taken.
void classPlanet::ReducePopulation(int32_t amount, int32_t limit) {
    classColony* colony = GetColony();
    if (colony == nullptr) {
        return;
    }
    int32_t taken = std::min(amount, static_cast<int32_t>(colony->population));
    if (limit != -1) {
        taken = std::min(taken, limit);
    }
    colony->population -= static_cast<uint32_t>(taken);
    PopulationChanged();
}

// Returns how many were really taken, so the caller can move them elsewhere. The share is cut to
// whole people: 0.25 of 1001 gives 250. A fraction above 1 counts as 1, and a limit of -1 means no
// limit.
int32_t classPlanet::TakePopulationShare(float fraction, int32_t limit) {
    classColony* colony = GetColony();
    if (colony == nullptr || fraction <= 0.0f) {
        return 0;
    }
    fraction = std::min(fraction, 1.0f);
    int32_t taken = static_cast<int32_t>(fraction * static_cast<float>(colony->population));
    if (limit != -1) {
        taken = std::min(taken, limit);
    }
    colony->population -= static_cast<uint32_t>(taken);
    PopulationChanged();
    return taken;
}

// A nonzero reset empties the colony first, which turns the addition into setting the population
// to amount.
void classPlanet::AddPopulation(int32_t amount, int32_t reset) {
    classColony* colony = GetColony();
    if (colony == nullptr) {
        return;
    }
    if (reset) {
        colony->population = 0;
    }
    colony->population = static_cast<uint32_t>(static_cast<int64_t>(colony->population) + amount);
    PopulationChanged();
}

// The flag and its civilization are set before the surface is told. The capital is swapped only
// when the flag really changed, so repeating a call does not swap again. GetSurface may build the
// surface here. The notice goes out even when nothing changed.
void classPlanet::SetHomeworld(int32_t on, int32_t tellSurface) {
    const int32_t before = m_homeworldFlag;
    m_homeworldFlag = on ? 1 : 0;
    m_homeworldCiv = on ? m_owner : -1;
    if (tellSurface && before != m_homeworldFlag) {
        if (CPlanetSurface* surface = GetSurface()) {
            surface->SwapCapitalImprovement(m_homeworldFlag != 0);
        }
    }
    Notify(kNoticeInfoChanged);
}

// Looks only at a surface that already exists; a planet whose surface was not built answers 0.
int32_t classPlanet::HasCapitalCity() const {
    return m_surface && m_surface->FindImprovement("CapitalCity", kImprovementBuilt) ? 1 : 0;
}

// Does nothing if the surface is already generated or the effective quality is 0. The mutex is
// recursive, so code called from Initialize on the same thread may lock it again.
void classPlanet::BuildSurface() {
    // The lock comes first: another thread may be building or releasing the surface.
    std::lock_guard<std::recursive_mutex> lock(m_surfaceLock);
    if (m_surface && m_surface->IsGenerated()) {
        return;
    }
    if (GetEffectiveQuality() == 0) {
        return;
    }
    ++m_surfaceBuildCount;
    if (!m_surface) {
        m_surface = CoreRef<CPlanetSurface>(new CPlanetSurface);
    }
    // A seed already set, such as one read from a saved game, is kept. Only a zero seed is
    // replaced, by one made from the galaxy's base and the planet's id.
    if (m_surface->GetRandomSeed() == 0) {
        const classGalaxy* galaxy = GetGalaxy();
        m_surface->SetRandomSeed(MakeSurfaceSeed(galaxy ? galaxy->surfaceSeedBase : 0, m_id));
    }
    m_surface->Initialize(this, kSurfaceColumns, kSurfaceRows, kSurfaceSamplesPerTile);
    // The stored settings are applied after Initialize, because the setters pass them on only to a
    // surface that is already generated.
    m_surface->SetFlipVertical(m_flipVertical == 1);
    m_surface->SetFlipHorizontal(m_flipHorizontal == 1);
    m_surface->SetTerrainTileOffset(m_tileOffset);
}

int32_t classPlanet::IsSurfaceGenerated() const {
    return m_surface && m_surface->IsGenerated() ? 1 : 0;
}

// Never builds, unlike GetSurface. The lock covers only the lookup: the pointer returned holds no
// reference, so a later release of the surface invalidates it.
CPlanetSurface* classPlanet::GetGeneratedSurface() const {
    std::lock_guard<std::recursive_mutex> lock(m_surfaceLock);
    return m_surface && m_surface->IsGenerated() ? m_surface.Get() : nullptr;
}

int32_t classPlanet::GetUsableTileCount() const {
    return m_surface ? m_surface->CountUsableTiles() : 0;
}

int32_t classPlanet::CountFreeTiles() const {
    return m_surface ? m_surface->CountFreeUsableTiles() : 0;
}

int32_t classPlanet::CountImprovements() const {
    return m_surface ? m_surface->CountImprovements() : 0;
}

// A usable tile counts as free until its improvement is built, so one with a queued improvement is
// still free. Without a surface the count becomes 0.
void classPlanet::RecountFreeTiles() {
    int32_t free = 0;
    if (m_surface) {
        int32_t width = 0;
        int32_t height = 0;
        m_surface->GetSize(width, height);
        for (int32_t x = 0; x < width; ++x) {
            for (int32_t y = 0; y < height; ++y) {
                IPlanetImprovement* improvement = m_surface->GetImprovement(x, y);
                if (m_surface->GetTerrain(x, y) == kTerrainUsable &&
                    (improvement == nullptr || improvement->GetState() != kImprovementBuilt)) {
                    ++free;
                }
            }
        }
    }
    m_freeTileCount = free;
}

// Gives the same count as CountImprovements.
int32_t classPlanet::GetSurfaceInfo() const {
    return m_surface ? m_surface->CountImprovements() : 0;
}

uint32_t classPlanet::Save(MemBuffer& buffer) {
    std::lock_guard<std::recursive_mutex> lock(m_surfaceLock);
    // An active planet writes its surface seed below, so it needs a surface object even if none
    // was ever built.
    if (IsActive() && !m_surface) {
        m_surface = CoreRef<CPlanetSurface>(new CPlanetSurface);
    }
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();
    XRObject::Save(buffer);
    WriteFields(out, *this, PlanetImageLayout::kIdentity);
    for (int32_t value : m_bonus) {
        out.Int(value);
    }
    WriteFields(out, *this, PlanetImageLayout::kLooks);
    if (IsActive()) {
        out.UInt(m_surface->GetRandomSeed());
        const uint8_t generated = m_surface->IsGenerated() ? 1 : 0;
        // The mark tells Load whether a surface block follows. A surface that is not generated
        // leaves only its seed in the image.
        out.Byte(generated);
        if (generated) {
            m_surface->Save(buffer);
        }
    }
    WriteFields(out, *this, PlanetImageLayout::kHomeworld);
    out.Int(m_freeTileCount);
    WriteFields(out, *this, PlanetImageLayout::kTrailing);
    // The slots whose computer players have claimed the planet for an explorer: a claim is kept
    // for the whole game, so a loaded game must have it to send its explorers as the saved one.
    std::vector<int32_t> claims;
    for (size_t slot = 0; slot < exploreClaim.size(); ++slot) {
        if (exploreClaim[slot] != 0) {
            claims.push_back(static_cast<int32_t>(slot));
        }
    }
    // The count goes before the slots, so that Load knows where the claims end and the guard
    // rating begins.
    out.Int(static_cast<int32_t>(claims.size()));
    for (int32_t slot : claims) {
        out.Int(slot);
    }
    // The guard rating the owner's last planning pass gave the planet: its ship orders read it before
    // the next pass counts it again, so a loaded game must start from the same one.
    out.UInt(guardRating);
    return out.EndBlock(start);
}

// Reads in the order Save wrote. On every return consumed holds the position reached. A block that
// does not fit, a damaged surface or a table too wide ends the load at once; other failed reads
// only make the final answer false.
bool classPlanet::Load(const uint8_t* bytes, uint32_t count, uint32_t& consumed, int32_t version) {
    ImageReader in(bytes, count);
    consumed = 0;
    auto refuse = [&](const char* what) {
        DebugError("Planet image: %s", what);
        consumed = in.Position();
        return false;
    };

    const uint8_t* base = nullptr;
    uint32_t baseLength = 0;
    if (!in.ReadBlock(base, baseLength)) {
        return refuse("the base image is longer than the planet image");
    }
    uint32_t baseConsumed = 0;
    XRObject::Load(base, baseLength, baseConsumed, version);
    UpdateSector();

    bool ok = ReadFields(in, *this, PlanetImageLayout::kIdentity, version);
    if (in.LastRefusedWidth() != 0) {
        DebugError("Planet image: table width %u is wider than its table of %u bytes", in.LastRefusedWidth(),
                   kCivTableBytes);
        consumed = in.Position();
        return false;
    }
    // An image without a base name takes the planet's name for it.
    if (m_baseName.empty()) {
        m_baseName = m_name;
    }
    // Images before the eleventh bonus hold ten.
    const int32_t bonusCount = version >= kVersionEleventhBonus ? kPlanetBonusCount : kPlanetBonusCount - 1;
    for (int32_t i = 0; i < bonusCount; ++i) {
        // The read stands before ok in the expression so that it happens even after an earlier
        // failure; the other way round, short-circuiting would skip it and leave the reader at the
        // wrong position.
        ok = in.Int(m_bonus[i]) && ok;
    }
    ok = ReadFields(in, *this, PlanetImageLayout::kLooks, version) && ok;

    // The old surface is released before the new one is made, so none of its tiles or queue carry
    // over into the loaded planet.
    ReleaseSurface();
    if (IsActive()) {
        std::lock_guard<std::recursive_mutex> lock(m_surfaceLock);
        m_surface = CoreRef<CPlanetSurface>(new CPlanetSurface);
        m_surface->SetRandomSeed(in.ReadUInt());
        // Images before the generated mark always carry the surface.
        const bool generated = version >= kVersionGeneratedFlag ? in.ReadByte() != 0 : true;
        if (generated) {
            const uint8_t* block = nullptr;
            uint32_t length = 0;
            if (!in.ReadBlock(block, length)) {
                return refuse("the surface image is longer than the planet image");
            }
            // The image overwrites every tile: the heights wait until something needs them.
            m_surface->InitializeForImage(this, kSurfaceColumns, kSurfaceRows, kSurfaceSamplesPerTile);
            uint32_t surfaceConsumed = 0;
            if (!m_surface->Load(block, length, &surfaceConsumed, version, this)) {
                return refuse("the surface image is damaged");
            }
        }
    }
    // A planet that loads as destroyed or inactive must not stay listed in its sector.
    if ((m_destroyed || !IsActive()) && m_sectorMapper) {
        m_sectorMapper->RemovePlanet(this);
    }

    ok = ReadFields(in, *this, PlanetImageLayout::kHomeworld, version) && ok;
    if (in.LastRefusedWidth() != 0) {
        DebugError("Planet image: terrain table width %u is wider than its table of %u bytes", in.LastRefusedWidth(),
                   static_cast<uint32_t>(kTerrainMixCount * 4));
        consumed = in.Position();
        return false;
    }
    // Short images end here; a free tile count they leave out is counted again.
    if (!in.TryInt(m_freeTileCount)) {
        RecountFreeTiles();
    }
    ok = ReadFields(in, *this, PlanetImageLayout::kTrailing, version) && ok;
    // Images written before the explorers' claims were kept end here: no claims.
    exploreClaim.fill(0);
    // Images written before the guard rating was kept end after the claims: none, as on a fresh
    // planet, until the owner's next planning pass.
    guardRating = 0;
    int32_t claimCount = 0;
    // A missing or impossible count leaves every claim at zero, and the guard rating is then not
    // read either, because its position in the image would be unknown.
    if (in.TryInt(claimCount) && claimCount >= 0 && claimCount <= kMaxCivs) {
        bool claimsRead = true;
        for (int32_t i = 0; i < claimCount && claimsRead; ++i) {
            int32_t slot = -1;
            claimsRead = in.TryInt(slot);
            // A slot out of range is read past but not stored, which keeps the reader in step with
            // the image.
            if (claimsRead && slot >= 0 && slot < kMaxCivs) {
                exploreClaim[static_cast<size_t>(slot)] = 1;
            }
        }
        int32_t guard = 0;
        if (claimsRead && in.TryInt(guard) && guard > 0) {
            guardRating = static_cast<uint32_t>(guard);
        }
    }
    consumed = in.Position();
    return ok;
}

// Called by the destructor and by Load before it makes the new surface. With no surface it does
// nothing.
void classPlanet::ReleaseSurface() {
    if (!m_surface) {
        return;
    }
    if (m_destroyed) {
        ShutDownAndRelease(m_surface);
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(m_surfaceLock);
    ShutDownAndRelease(m_surface);
}
