// classColony::Reset, SetOwner, AddPopulation, SetPopulation, SetPlanet and NoteOwnershipChange,
// which colonisation by ship and the galaxy's colony table call.
#include "Planets/Colony.h"

#include "Core/ModelHooks.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"

// Assigning a fresh object also covers fields added to the class later. The owner and planet have
// to be set again afterwards.
void classColony::Reset() {
    *this = classColony();
}

void classColony::SetOwner(int32_t slot) {
    owner = slot;
}

// The new value is stored before the notice goes out, so whoever handles it can read the new
// population.
void classColony::SetPopulation(uint32_t value) {
    population = static_cast<int32_t>(value);
    if (planet != nullptr) {
        MapViewHooks().NotifyMapViewObject(kNoticePopulationChanged, planet);
    }
}

void classColony::AddPopulation(int32_t amount) {
    // The sum is made in 64 bits, so the addition itself cannot overflow. A negative amount lowers
    // the population.
    population = static_cast<int32_t>(static_cast<int64_t>(population) + amount);
    if (planet != nullptr) {
        MapViewHooks().NotifyMapViewObject(kNoticePopulationChanged, planet);
    }
}

// Keeps the id and the pointer in step. Without a galaxy, or with an id out of range, planet
// becomes null while the id is still stored.
void classColony::SetPlanet(int32_t id) {
    planetId = id;
    classGalaxy* galaxy = GetGalaxy();
    planet = galaxy != nullptr && id >= 0 && id < kMaxPlanets ? galaxy->planets[static_cast<size_t>(id)] : nullptr;
}

void classColony::NoteOwnershipChange(int32_t turn, int32_t kind, int32_t previousOwner) {
    ownerChangeTurn = turn;
    ownerChangeKind = kind;
    ownerChangePrevious = previousOwner;
}
