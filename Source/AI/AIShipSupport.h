// Ship figures the computer players' planning files share: the power standing in a planet's orbit.
#pragma once

#include "Galaxy/Planet.h"
#include "Ships/StarShip.h"

#include <cstdint>

namespace ai {

constexpr int32_t kAssignmentDefendHome = 4;
constexpr int32_t kAssignmentGuardColonies = 11;

// The power ratings of the living ships in the planet's orbit slots, summed and truncated.
inline uint32_t OrbitDefenceRating(const classPlanet& planet) {
    float sum = 0.0f;
    for (int32_t slot = 0; slot < kOrbitSlots; ++slot) {
        const classStarShip* ship = planet.GetOrbitingShip(slot);
        if (ship != nullptr && !ship->IsDestroyed() && ship->nHitPoints > 0) {
            sum += ship->GetPowerRating();
        }
    }
    return sum > 0.0f ? static_cast<uint32_t>(sum) : 0u;
}

// The same over the guards in orbit (assignments defend home and guard colonies).
inline uint32_t GuardRating(const classPlanet& planet) {
    float sum = 0.0f;
    for (int32_t slot = 0; slot < kOrbitSlots; ++slot) {
        const classStarShip* ship = planet.GetOrbitingShip(slot);
        if (ship != nullptr && !ship->IsDestroyed() &&
            (ship->nAIAssignment == kAssignmentDefendHome || ship->nAIAssignment == kAssignmentGuardColonies)) {
            sum += ship->GetPowerRating();
        }
    }
    return sum > 0.0f ? static_cast<uint32_t>(sum) : 0u;
}

} // namespace ai
