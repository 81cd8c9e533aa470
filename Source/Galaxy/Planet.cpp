// Planets: quality, names and files, colony read-through, homeworld, surface, agents, orbit slots
// and the saved image.
#include "Galaxy/Planet.h"

#include "Foundation/DebugLog.h"
#include "Foundation/ImageFields.h"
#include "Foundation/MemBuffer.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GalaxyLookupHelpers.h"
#include "Core/ModelHooks.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Holds the planet's simple state behind guarded accessors. Texts are copied into fixed buffers
// through CopyText, where null gives an empty text and a long one is cut. Accessors that take an
// index ignore a write outside the range and answer a fixed default for a read. Star and colony
// are looked up by id in the galaxy's tables on each call instead of being kept as pointers, so
// callers must expect null.
void CopyText(char* target, size_t capacity, const char* text) {
    std::memset(target, 0, capacity);
    if (text != nullptr) {
        // strncpy adds no terminator when it cuts the text; the last byte, zeroed above, ends it.
        // A buffer of 100 holds at most 99 characters.
        std::strncpy(target, text, capacity - 1);
    }
}

} // namespace

void classPlanet::UpdateSector() {
    if (m_sectorMapper) {
        m_sectorMapper->UpdatePlanetSector(this);
    }
}

// The base name keeps the first name given: naming a new planet A and then B leaves A as base name
// and B as name.
void classPlanet::SetNameKeepBase(const std::string& name) {
    if (m_baseName.empty()) {
        m_baseName = name;
    }
    m_name = name;
}

void classPlanet::SetNameAndBase(const std::string& name) {
    m_baseName = name;
    m_name = name;
}

void classPlanet::SetTerrainFile(const char* file) {
    CopyText(m_terrainFile, sizeof m_terrainFile, file);
}

void classPlanet::SetSecondTerrainFile(const char* file) {
    CopyText(m_secondTerrainFile, sizeof m_secondTerrainFile, file);
}

void classPlanet::SetTextureFile(const char* file) {
    CopyText(m_textureFile, sizeof m_textureFile, file);
}

void classPlanet::SetTextA(const char* text) {
    CopyText(m_textA, sizeof m_textA, text);
}

void classPlanet::SetTextB(const char* text) {
    CopyText(m_textB, sizeof m_textB, text);
}

void classPlanet::SetMoonTextureFile(const char* file) {
    CopyText(m_moonTextureFile, sizeof m_moonTextureFile, file);
}

void classPlanet::SetRingTextureFile(const char* file) {
    CopyText(m_ringTextureFile, sizeof m_ringTextureFile, file);
}

std::string classPlanet::GetMoonTextureName() const {
    if (m_moonTextureFile[0] != '\0') {
        return m_moonTextureFile;
    }
    char name[16];
    // The number is padded to two digits, so moon 7 gives M07.png.
    std::snprintf(name, sizeof name, "M%02d.png", static_cast<int>(m_moonNumber));
    return name;
}

std::string classPlanet::GetRingTextureName() const {
    if (m_ringTextureFile[0] != '\0') {
        return m_ringTextureFile;
    }
    char name[16];
    std::snprintf(name, sizeof name, "R%02d.png", static_cast<int>(m_ringNumber));
    return name;
}

// Asking for a moon is refused without notice while there is a ring, yet the number is stored all
// the same. A negative number keeps the old one.
void classPlanet::SetMoon(int32_t has, int32_t number) {
    // A planet has a moon or a ring, never both.
    if (!(m_hasRing && has != 0)) {
        m_hasMoon = has;
    }
    if (number >= 0) {
        m_moonNumber = number;
    }
}

// Mirrors SetMoon, so turning a moon into a ring takes two calls in order: SetMoon(0, -1) first,
// then SetRing.
void classPlanet::SetRing(int32_t has, int32_t number) {
    if (!(m_hasMoon && has != 0)) {
        m_hasRing = has;
    }
    if (number >= 0) {
        m_ringNumber = number;
    }
}

classStar* classPlanet::GetStar() const {
    const classGalaxy* galaxy = GetGalaxy();
    // A planet not yet given a star has id -1 and ends here.
    if (galaxy == nullptr || m_starId < 0 || m_starId >= kMaxStars) {
        return nullptr;
    }
    return galaxy->stars[m_starId];
}

classColony* classPlanet::GetColony() const {
    const classGalaxy* galaxy = GetGalaxy();
    // The colony table is indexed by the planet's own id, and the colonised flag decides whether
    // that entry may be used at all.
    if (!m_colonised || galaxy == nullptr || m_id < 0 || m_id >= kMaxPlanets) {
        return nullptr;
    }
    return galaxy->colonies[m_id];
}

// Open planet screens are refreshed only if this planet is the selected one; the notice goes out
// in either case.
void classPlanet::PopulationChanged() {
    if (IsSelectedPlanet(this)) {
        InterfaceHooks().RefreshVisiblePlanetScreens();
    }
    Notify(kNoticePopulationChanged);
}

int32_t classPlanet::IsHomeworld() const {
    // The flag alone is not enough: a homeworld in the hands of another civilization answers 0
    // while its flag and homeworld civilization stay set.
    return m_homeworldFlag && m_owner == m_homeworldCiv ? 1 : 0;
}

int32_t classPlanet::GetAgentCount(int32_t slot) const {
    return slot >= 0 && slot < kMaxCivs ? m_agentsPerCiv[slot] : 0;
}

void classPlanet::SetAgentCount(int32_t slot, int32_t count) {
    if (slot >= 0 && slot < kMaxCivs) {
        m_agentsPerCiv[slot] = count;
    }
}

// Only the planet's side of the link is cleared; the ship is not told.
void classPlanet::ClearOrbitSlot(int32_t index) {
    if (index >= 0 && index < kOrbitSlots) {
        m_orbitSlots[index] = nullptr;
    }
}

int32_t classPlanet::CountFreeOrbitSlots() const {
    // A free slot is a null pointer, so slots must be set to null when a ship leaves or the orbit
    // would seem full.
    return static_cast<int32_t>(std::count(m_orbitSlots.begin(), m_orbitSlots.end(), nullptr));
}

int32_t classPlanet::AreOrbitSlotsFull() const {
    return CountFreeOrbitSlots() == 0 ? 1 : 0;
}

void classPlanet::SetBonus(int32_t index, int32_t value) {
    if (index >= 0 && index < kPlanetBonusCount) {
        m_bonus[index] = value;
    }
}

int32_t classPlanet::GetTerrainMix(int32_t index) const {
    return index >= 0 && index < kTerrainMixCount ? m_terrainMix[index] : 0;
}

void classPlanet::SetTerrainMix(int32_t index, int32_t value) {
    if (index >= 0 && index < kTerrainMixCount) {
        m_terrainMix[index] = value;
    }
}

int32_t classPlanet::GetPlanningCount(int32_t slot) const {
    return slot >= 0 && slot < kMaxCivs ? m_planningCounts[slot] : 0;
}

void classPlanet::SetPlanningCount(int32_t slot, int32_t value) {
    if (slot >= 0 && slot < kMaxCivs) {
        m_planningCounts[slot] = value;
    }
}

int32_t classPlanet::GetPlanningState(int32_t slot) const {
    // An invalid slot answers -1 here, not 0 as for the planning count, so it differs from a
    // stored state of 0.
    return slot >= 0 && slot < kMaxCivs ? m_planningStates[slot] : -1;
}

void classPlanet::SetPlanningState(int32_t slot, int32_t value) {
    if (slot >= 0 && slot < kMaxCivs) {
        m_planningStates[slot] = value;
    }
}

void classPlanet::SetRingValue(int32_t index, float value) {
    if (index >= 0 && index < 3) {
        m_ringValues[index] = value;
    }
}

