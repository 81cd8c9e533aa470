// classCivilization::ChooseStartPlanet, which galaxy generation calls for races without a start system.
#include "Civs/Civilization.h"

#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"

#include <algorithm>

// Takes the first planet in queue order that is active, uncolonised, unowned and good enough, and
// removes it so that a later call is not handed the same entry. Unsuitable entries stay queued.
// The clamp to 0 matters because a negative quality would turn into a huge unsigned number.
classPlanet* classCivilization::ChooseStartPlanet(int32_t minQuality, int32_t rebuild) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return nullptr;
    }
    if (rebuild) {
        galaxy->BuildAvailablePlanetLists(1, static_cast<uint32_t>(std::max(minQuality, 0)), 1);
    }
    auto& queue = galaxy->startPlanetQueue;
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        auto* planet = static_cast<classPlanet*>(*it);
        if (planet != nullptr && planet->IsActive() && !planet->IsColonised() && planet->GetOwner() == -1 &&
            planet->GetQuality() >= minQuality) {
            queue.erase(it);
            return planet;
        }
    }
    return nullptr;
}
