// Stars: their planets, naming of a star system and the saved image.
#include "Galaxy/Star.h"

#include "Core/GameTexts.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Foundation/ImageFields.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/AsteroidField.h"
#include "Rules/StarType.h"

#include <algorithm>
#include <cmath>

namespace {
// Keeps a star system's record. The orbit slots hold planet ids, not pointers, and GetPlanet looks
// up the galaxy's planet on each call, so the name search, the quality checks and the naming pass
// through it and skip empty slots. A new name flows from the star to its planets and asteroid
// fields. Save writes the base image, two id tables and a list of fields; Load reads them in the
// same order, then repairs some values. Texture, halo and colours are looked up through the star
// type id on each request.
constexpr float kMaxStarSize = 60.0f;
// Load applies these limits; SetRotationSpeed and SetSize store what they are given.
constexpr float kMinRotationSpeed = 0.02f;
constexpr float kMaxRotationSpeed = 0.08f;
} // namespace

std::string FormatRomanNumeral(int32_t value) {
    // The "0" entry lets the value itself serve as the index.
    static const char* const kNumerals[] = {"0", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};
    if (value >= 0 && value <= 10) {
        return kNumerals[value];
    }
    return std::to_string(value);
}

classStar::classStar() {
    SetKind(kKindStar);
    m_owner = -1;
    m_id = -1;
    // -1 marks an empty slot in both tables, because 0 is a valid planet id.
    m_colonisedIds.fill(-1);
    m_planetIds.fill(-1);
    m_sensorRange = 5;
    m_stampTileX = -1;
    m_stampTileY = -1;
    // The ranges are 0.00 to 1.00 for the pattern, 0.10 to 0.60 for the density, 0.00 to 1.00 for
    // the third value and 0.00 to 0.09 for the fourth. Each star built takes four draws from the
    // generator, even one about to be loaded over.
    m_pattern = static_cast<float>(RuntimeRand() % 101) * 0.01f;
    m_density = static_cast<float>(RuntimeRand() % 51) * 0.01f + 0.1f;
    m_appearance3 = static_cast<float>(RuntimeRand() % 101) * 0.01f;
    m_appearance4 = static_cast<float>(RuntimeRand() % 10) * 0.01f;
}

classStar::~classStar() = default;

void classStar::UpdateSector() {
    if (m_sectorMapper) {
        m_sectorMapper->UpdateStarSector(this);
    }
}

// A slot out of range needs no test here: GetPlanetId answers -1 for it, which the id check turns
// into null. Callers must expect null.
classPlanet* classStar::GetPlanet(int32_t slot) const {
    const int32_t id = GetPlanetId(slot);
    const classGalaxy* galaxy = GetGalaxy();
    if (id < 0 || id >= kMaxPlanets || galaxy == nullptr) {
        return nullptr;
    }
    return galaxy->planets[id];
}

void classStar::SetPlanetId(int32_t slot, int32_t id) {
    if (slot >= 0 && slot < kStarOrbitSlots) {
        m_planetIds[slot] = id;
    }
}

void classStar::SetColonisedId(int32_t slot, int32_t id) {
    if (slot >= 0 && slot < kStarOrbitSlots) {
        m_colonisedIds[slot] = id;
    }
}

bool classStar::AddPlanetId(int32_t id) {
    // The slot comes from m_planetCount, not from a search of the table, and SetPlanetId does not
    // move that count. The lower bound matters because Load takes the count from the image without
    // a range check.
    if (m_planetCount < 0 || m_planetCount >= kStarOrbitSlots) {
        return false;
    }
    m_planetIds[m_planetCount++] = id;
    return true;
}

classPlanet* classStar::FindPlanetByName(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    for (int32_t slot = 0; slot < kStarOrbitSlots; ++slot) {
        classPlanet* planet = GetPlanet(slot);
        if (planet && planet->GetName() == name) {
            return planet;
        }
    }
    return nullptr;
}

int32_t classStar::HasColony() const {
    return CountColonies() > 0 ? 1 : 0;
}

// Counts ids other than -1 without looking the planets up, so it works without a galaxy.
int32_t classStar::CountColonies() const {
    return static_cast<int32_t>(
        std::count_if(m_colonisedIds.begin(), m_colonisedIds.end(), [](int32_t id) { return id != -1; }));
}

int32_t classStar::CountActivePlanets() const {
    int32_t count = 0;
    for (int32_t slot = 0; slot < kStarOrbitSlots; ++slot) {
        const classPlanet* planet = GetPlanet(slot);
        count += planet && planet->IsActive() ? 1 : 0;
    }
    return count;
}

int32_t classStar::CountHabitablePlanets() const {
    int32_t count = 0;
    for (int32_t slot = 0; slot < kStarOrbitSlots; ++slot) {
        const classPlanet* planet = GetPlanet(slot);
        count += planet && planet->IsActive() && planet->GetEffectiveQuality() != 0 ? 1 : 0;
    }
    return count;
}

// Starting from 0 with a strict comparison, qualities 0, 8, 8, 5 choose the second slot. Unlike
// the two counts above, this does not ask whether the planet is active.
classPlanet* classStar::GetBestPlanet() const {
    classPlanet* best = nullptr;
    int32_t bestQuality = 0;
    for (int32_t slot = 0; slot < kStarOrbitSlots; ++slot) {
        classPlanet* planet = GetPlanet(slot);
        if (planet && planet->GetEffectiveQuality() > bestQuality) {
            best = planet;
            bestQuality = planet->GetEffectiveQuality();
        }
    }
    return best;
}

void classStar::NamePlanets(bool replaceBaseNames) {
    // Slots keep their numerals: the planet of the third slot is always "III".
    for (int32_t slot = 0; slot < kStarOrbitSlots; ++slot) {
        classPlanet* planet = GetPlanet(slot);
        if (planet == nullptr) {
            continue;
        }
        // For a star named "Vega", slot 2 gives "Vega III". The name is read from m_name, so
        // callers set that first.
        const std::string planetName = m_name + " " + FormatRomanNumeral(slot + 1);
        if (replaceBaseNames) {
            planet->SetNameAndBase(planetName);
        } else {
            planet->SetNameKeepBase(planetName);
        }
    }
}

void classStar::NameAsteroidFields() {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return;
    }
    const std::string label = GameString("Common", "AsteroidField");
    unsigned long number = 1;
    for (CAsteroidField* field : galaxy->asteroidFields) {
        if (field != nullptr && field->GetStarId() == GetId()) {
            // The number advances only for a field of this star, so its fields run 1, 2, 3 even
            // when other systems' fields stand between them in the table.
            field->SetName(FormatText("%s %s %lu", m_name, label, number++));
        }
    }
}

void classStar::SetNameAndPlanets(const std::string& name) {
    // The first name given sticks as the base: naming a new star "A" and then "B" leaves base "A"
    // and name "B". RenameAll is the way to replace it.
    if (m_baseName.empty()) {
        m_baseName = name;
    }
    m_name = name;
    NamePlanets(false);
    NameAsteroidFields();
}

void classStar::RenameAll(const std::string& name) {
    m_baseName = name;
    m_name = name;
    NamePlanets(true);
    NameAsteroidFields();
}

void classStar::Destroy() {
    SetSelected(0);
    SetDestroyed(1);
    SetActive(0);
    if (m_sectorMapper) {
        m_sectorMapper->RemoveStar(this);
    }
}

// The star's fields after its two planet tables, in their saved order.
struct StarImageLayout {
    // Save and Load both walk this one table, so reordering, adding or removing an entry changes
    // the image layout for both.
    static constexpr ImageField<classStar> kFields[] = {
        Field<&classStar::m_starType>(),      Field<&classStar::m_planetCount>(), Field<&classStar::m_baseName>(),
        Field<&classStar::m_rotationSpeed>(), Field<&classStar::m_size>(),        Field<&classStar::m_pattern>(),
        Field<&classStar::m_density>(),       Field<&classStar::m_appearance3>(), Field<&classStar::m_appearance4>(),
    };
};

// The base image nests inside the star's block, and the block's length is completed by EndBlock
// once everything has been written.
uint32_t classStar::Save(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();
    XRObject::Save(buffer);
    // One width word serves both planet tables.
    out.Int(kStarOrbitSlots * 4);
    for (int32_t id : m_colonisedIds) {
        out.Int(id);
    }
    for (int32_t id : m_planetIds) {
        out.Int(id);
    }
    WriteFields(out, *this, StarImageLayout::kFields);
    return out.EndBlock(start);
}

// On failure, consumed still tells how far reading got, and the star may already hold part of the
// image.
bool classStar::Load(const uint8_t* bytes, uint32_t count, uint32_t& consumed, int32_t version) {
    ImageReader in(bytes, count);
    consumed = 0;
    const uint8_t* base = nullptr;
    uint32_t baseLength = 0;
    if (!in.ReadBlock(base, baseLength)) {
        DebugError("Star image: the base image is longer than the star image");
        consumed = in.Position();
        return false;
    }
    uint32_t baseConsumed = 0;
    XRObject::Load(base, baseLength, baseConsumed, version);
    UpdateSector();

    // One width for both tables; a table is never read past its five entries.
    const uint32_t width = in.ReadUInt();
    const uint32_t entries = width / 4;
    // Narrower tables are accepted: width 12 fills 3 slots in each table and leaves the others as
    // they were. Width 18 is no whole number of ids, and 24 would need 6 slots; both are refused.
    if (width % 4 != 0 || entries > kStarOrbitSlots) {
        DebugError("Star image: planet table width %u does not fit the table of 20 bytes", width);
        consumed = in.Position();
        return false;
    }
    bool ok = true;
    for (uint32_t i = 0; i < entries; ++i) {
        // The read stands left of && so that it still runs after an earlier failure; the other way
        // round, the remaining reads would be skipped.
        ok = in.Int(m_colonisedIds[i]) && ok;
    }
    for (uint32_t i = 0; i < entries; ++i) {
        ok = in.Int(m_planetIds[i]) && ok;
    }
    ok = ReadFields(in, *this, StarImageLayout::kFields, version) && ok;
    consumed = in.Position();

    // The star's own name stands in for a missing base name, so that a later SetNameAndPlanets
    // does not take its new name as the base.
    if (m_baseName.empty()) {
        m_baseName = m_name;
    }
    m_size = std::min(m_size, kMaxStarSize);
    // The sign is dropped before clamping: -0.05 becomes 0.05, 0 becomes 0.02 and 0.5 becomes
    // 0.08.
    m_rotationSpeed = std::clamp(std::fabs(m_rotationSpeed), kMinRotationSpeed, kMaxRotationSpeed);
    // UpdateSector above has already passed the star to the mapper, so a destroyed one has to be
    // taken out again.
    if (m_destroyed && m_sectorMapper) {
        m_sectorMapper->RemoveStar(this);
    }
    return ok;
}

// ------------------------------------------------------------------------------------------------
// The system's asteroid fields and the star type's look

int32_t classStar::CountAsteroidFields() const {
    const classGalaxy* galaxy = GetGalaxy();
    int32_t count = 0;
    if (galaxy != nullptr) {
        for (const CAsteroidField* field : galaxy->asteroidFields) {
            count += field != nullptr && field->GetStarId() == GetId() ? 1 : 0;
        }
    }
    return count;
}

namespace {
// The id is that of a star type, not of a star. Null means no galaxy or no such type, and the
// getters below turn it into their fallback.
const classStarType* StarTypeOfStar(int32_t id) {
    const classGalaxy* galaxy = GetGalaxy();
    return galaxy ? galaxy->FindStarType(id) : nullptr;
}
} // namespace

const char* classStar::GetTextureName() const {
    const classStarType* type = StarTypeOfStar(m_starType);
    return type ? type->texture : nullptr;
}

const char* classStar::GetHaloName() const {
    const classStarType* type = StarTypeOfStar(m_starType);
    return type ? type->halo : nullptr;
}

std::array<float, 4> classStar::GetStarColour() const {
    const classStarType* type = StarTypeOfStar(m_starType);
    return type ? type->starColor : std::array<float, 4>{1.0f, 1.0f, 1.0f, 1.0f};
}

std::array<float, 4> classStar::GetLightColour() const {
    const classStarType* type = StarTypeOfStar(m_starType);
    return type ? type->lightColor : std::array<float, 4>{1.0f, 1.0f, 1.0f, 1.0f};
}
