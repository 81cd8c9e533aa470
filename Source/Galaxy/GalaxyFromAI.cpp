// What the computer players ask of the galaxy: the distance to a civilization's nearest planet
// (threat, trespass and starbase judgements) and the resource slots the smaller civilizations'
// constructors look at.
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

uint32_t classGalaxy::GetDistanceToNearestPlanetOf(int32_t slot, int32_t column, int32_t row) const {
    uint32_t nearest = std::numeric_limits<uint32_t>::max();
    const int32_t count = std::min(planetCount, kMaxPlanets);
    for (int32_t i = 0; i < count; ++i) {
        const classPlanet* planet = planets[static_cast<size_t>(i)];
        if (planet != nullptr && planet->GetOwner() == slot) {
            const int32_t dx = std::abs(planet->GetTileX() - column);
            const int32_t dy = std::abs(planet->GetTileY() - row);
            nearest = std::min(nearest, static_cast<uint32_t>(std::max(dx, dy)));
        }
    }
    return nearest;
}

int32_t classGalaxy::GetResourceSlotCount() const {
    constexpr int32_t kMostSlots = 30;
    return std::min(2 * sectorsAcross, kMostSlots);
}
