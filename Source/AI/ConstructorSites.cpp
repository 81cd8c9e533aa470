// The searches the computer players' constructors choose starbase sites with: foreign colonies
// near the territory, own colonies inside a foreign zone, stars at the frontier.
#include "AI/AIPlanningSupport.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"
#include "Planets/Colony.h"

#include <algorithm>

using namespace ai;

namespace {

classColony* FindForeignColonyNear(const classCivilization& civ, uint32_t limit, bool skipWar) {
    const classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return nullptr;
    }
    const int32_t count = std::min(galaxy->planetCount, kMaxPlanets);
    for (int32_t id = 0; id < count; ++id) {
        classColony* colony = galaxy->colonies[static_cast<size_t>(id)];
        if (colony == nullptr || colony->planet == nullptr || colony->owner < 0 || colony->owner == civ.slotIndex) {
            continue;
        }
        if (skipWar && civ.GetRelation(colony->owner) == kRelationWar) {
            continue;
        }
        const classPlanet& planet = *colony->planet;
        const auto d = static_cast<uint32_t>(
            galaxy->GetDistanceFromCivilization(civ.slotIndex, planet.GetTileX(), planet.GetTileY()));
        if (d < limit) {
            return colony;
        }
    }
    return nullptr;
}

classColony* FindOwnColonyInForeignZone(const classCivilization& civ, bool skipWar) {
    const classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return nullptr;
    }
    classColony* best = nullptr;
    uint32_t bestDraw = 0;
    const int32_t count = std::min(galaxy->planetCount, kMaxPlanets);
    for (int32_t id = 0; id < count; ++id) {
        classColony* colony = galaxy->colonies[static_cast<size_t>(id)];
        if (colony == nullptr || colony->planet == nullptr || colony->owner != civ.slotIndex) {
            continue;
        }
        const int32_t zone = galaxy->GetZocOwner(colony->planet->GetTileX(), colony->planet->GetTileY());
        if (zone < 0 || zone == civ.slotIndex || (skipWar && civ.GetRelation(zone) == kRelationWar)) {
            continue;
        }
        const uint32_t draw = DrawBelow(1000);
        if (best == nullptr || draw > bestDraw) {
            best = colony;
            bestDraw = draw;
        }
    }
    return best != nullptr && bestDraw > 500 ? best : nullptr;
}

} // namespace

classColony* classCivilization::FindNearbyForeignColony(uint32_t limit, int32_t flags) {
    return FindForeignColonyNear(*this, limit, (flags & 1) != 0);
}

classColony* classCivilization::FindNearbyForeignColonyAny(uint32_t limit) {
    return FindForeignColonyNear(*this, limit, false);
}

classColony* classCivilization::FindColonyInForeignZone(int32_t flags) {
    return FindOwnColonyInForeignZone(*this, (flags & 1) != 0);
}

classColony* classCivilization::FindColonyInForeignZoneAny() {
    return FindOwnColonyInForeignZone(*this, false);
}

classStar* classCivilization::FindFrontierStar(uint32_t limit) {
    const classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return nullptr;
    }
    const int32_t count = std::min(galaxy->starCount, kMaxStars);
    for (int32_t i = 0; i < count; ++i) {
        classStar* star = galaxy->stars[static_cast<size_t>(i)];
        if (star == nullptr) {
            continue;
        }
        const auto d =
            static_cast<uint32_t>(galaxy->GetDistanceFromCivilization(slotIndex, star->GetTileX(), star->GetTileY()));
        if (d<limit&& static_cast<double>(d)> 0.7 * static_cast<double>(limit)) {
            return star;
        }
    }
    return nullptr;
}
