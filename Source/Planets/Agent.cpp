// The espionage agent record.
#include "Planets/Agent.h"

#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"

// A null owner, target or planet stores -1 as its index.
classAgent::classAgent(classCivilization* owner, classCivilization* target, classPlanet* planet,
                       const char* improvement, int32_t tileX, int32_t tileY)
    : m_owner(owner), m_ownerIndex(owner ? owner->slotIndex : -1), m_target(target),
      m_targetIndex(target ? target->slotIndex : -1), m_improvementName(improvement ? improvement : ""), m_planet(planet),
      m_planetId(planet ? planet->GetId() : -1), m_tileX(tileX), m_tileY(tileY) {}

int32_t classAgent::GetOwnerIndex() const {
    // The stored index counts only while the pointer is null: if slot 3 resolves to no
    // civilization, this still answers 3.
    return m_owner ? m_owner->slotIndex : m_ownerIndex;
}

int32_t classAgent::GetTargetIndex() const {
    return m_target ? m_target->slotIndex : m_targetIndex;
}

int32_t classAgent::GetPlanetId() const {
    return m_planet ? m_planet->GetId() : m_planetId;
}

void classAgent::SetOwnerIndex(int32_t slot) {
    m_ownerIndex = slot;
    m_owner = CivilizationOfSlot(slot);
}

void classAgent::SetTargetIndex(int32_t slot) {
    m_targetIndex = slot;
    m_target = CivilizationOfSlot(slot);
}

void classAgent::SetPlanetId(int32_t id) {
    m_planetId = id;
    const classGalaxy* galaxy = GetGalaxy();
    // The range is checked before the cast, as a negative id would become a huge array index. The
    // id is kept even when no planet is found.
    m_planet = galaxy != nullptr && id >= 0 && id < kMaxPlanets ? galaxy->planets[static_cast<size_t>(id)] : nullptr;
}

// The stored indices stay, so the index getters answer them once the pointers are null.
void classAgent::Clear() {
    m_owner = nullptr;
    m_target = nullptr;
    m_planet = nullptr;
    m_improvementName.clear();
    m_tileX = 0;
    m_tileY = 0;
}
