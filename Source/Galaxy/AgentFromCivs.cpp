// classAgent: the espionage agent record the civilizations keep (borrowed for the civilizations).
#include "Galaxy/Agent.h"

#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"

// Keeps an agent's owner, target and planet both as object pointers and as plain numbers. The
// index setters store the number first and then look the object up in the galaxy, so the number
// survives a lookup that finds nothing. The getters prefer the object's own slot or id and fall
// back on the stored number when the pointer is null.
classAgent::classAgent(classCivilization* ownerCiv, classCivilization* targetCiv, classPlanet* onPlanet,
                       const char* name, int32_t x, int32_t y)
    : owner(ownerCiv), target(targetCiv), improvementName(name ? name : ""), planet(onPlanet), tileX(x), tileY(y) {
    ownerIndex = owner ? owner->slotIndex : -1;
    targetIndex = target ? target->slotIndex : -1;
    planetId = planet ? planet->GetId() : -1;
}

int32_t classAgent::GetOwnerIndex() const {
    return owner ? owner->slotIndex : ownerIndex;
}

int32_t classAgent::GetTargetIndex() const {
    return target ? target->slotIndex : targetIndex;
}

int32_t classAgent::GetPlanetId() const {
    return planet ? planet->GetId() : planetId;
}

void classAgent::SetOwnerIndex(int32_t slot) {
    ownerIndex = slot;
    classGalaxy* galaxy = GetGalaxy();
    // Slot -1 means no civilization and skips the lookup; without a galaxy the pointer is null too
    // and only ownerIndex remains.
    owner = galaxy && slot != -1 ? galaxy->GetCivilization(slot) : nullptr;
}

void classAgent::SetTargetIndex(int32_t slot) {
    targetIndex = slot;
    classGalaxy* galaxy = GetGalaxy();
    target = galaxy && slot != -1 ? galaxy->GetCivilization(slot) : nullptr;
}

void classAgent::SetPlanetId(int32_t id) {
    planetId = id;
    classGalaxy* galaxy = GetGalaxy();
    // The range test must come before the cast: a negative id would turn into a huge unsigned
    // index into planets.
    planet = galaxy && id >= 0 && id < kMaxPlanets ? galaxy->planets[static_cast<size_t>(id)] : nullptr;
}

void classAgent::SetTile(classPlanet* onPlanet, int32_t x, int32_t y) {
    planet = onPlanet;
    planetId = planet ? planet->GetId() : -1;
    tileX = x;
    tileY = y;
    // Surfaces hold no placed improvements yet, so every tile reads as bare.
    improvementName = "No Improvement";
}

void classAgent::Clear() {
    owner = nullptr;
    target = nullptr;
    planet = nullptr;
    improvementName.clear();
    tileX = 0;
    tileY = 0;
}
