// classAgent: the espionage agent record the planet surfaces make for the civilizations.
#include "Galaxy/Agent.h"

#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/PlanetSurface.h"

// Builds and updates an agent record whose watched improvement is read from the planet's surface.
// Placing the agent on a tile goes from planet to surface to improvement and copies the display
// name found there. Owner, target and planet are each held as a pointer and a number, and the
// getters use the number only while the pointer is null.
classAgent::classAgent(classCivilization* owner, classCivilization* target, classPlanet* planet,
                       const char* improvementName, int32_t x, int32_t y)
    : owner(owner), target(target), improvementName(improvementName ? improvementName : ""), planet(planet), tileX(x),
      tileY(y) {
    ownerIndex = owner ? owner->slot : -1;
    targetIndex = target ? target->slot : -1;
    planetId = planet ? planet->GetId() : -1;
}

int32_t classAgent::GetOwnerIndex() const {
    // With an owner in slot 3 this gives 3 even if ownerIndex holds another value.
    return owner ? owner->slot : ownerIndex;
}

int32_t classAgent::GetTargetIndex() const {
    return target ? target->slot : targetIndex;
}

int32_t classAgent::GetPlanetId() const {
    return planet ? planet->GetId() : planetId;
}

void classAgent::SetOwnerIndex(int32_t slot) {
    ownerIndex = slot;
    classGalaxy* galaxy = GetGalaxy();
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
    // Ids outside 0 to kMaxPlanets - 1 never index the table; they leave planet null while
    // planetId keeps the number.
    planet = galaxy && id >= 0 && id < kMaxPlanets ? galaxy->planets[static_cast<size_t>(id)] : nullptr;
}

void classAgent::SetTile(classPlanet* where, int32_t x, int32_t y) {
    planet = where;
    planetId = where ? where->GetId() : -1;
    tileX = x;
    tileY = y;
    // Set first as the default, it stands when the planet, its surface or the improvement is null.
    improvementName = "No Improvement";
    CPlanetSurface* surface = where ? where->GetSurface() : nullptr;
    IPlanetImprovement* improvement = surface ? surface->GetImprovement(x, y) : nullptr;
    if (improvement != nullptr) {
        improvementName = improvement->GetDisplayName();
    }
}

void classAgent::Clear() {
    owner = nullptr;
    target = nullptr;
    planet = nullptr;
    improvementName.clear();
    tileX = 0;
    tileY = 0;
}
