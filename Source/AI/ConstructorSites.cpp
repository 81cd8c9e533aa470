// The searches the computer players' constructors choose starbase sites with: foreign colonies
// near the territory, own colonies inside a foreign zone, stars at the frontier.
#include "AI/AIPlanningSupport.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"
#include "Planets/Colony.h"
#include "Ships/Starbase.h"

#include <algorithm>
#include <array>
#include <utility>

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

void classCivilization::UpdateStarbaseNeeds() {
    // An own starbase that can still take a module draws constructors to it.
    starbaseUpgradeNeed = starbaseBuildableModules > 0 ? 1u : 0u;
    // Each kind a new site may get is wanted by what it serves: an economic base per two trade
    // routes, a culture base per four colonies, a military base per war with a major civilization,
    // one of each to begin with. Kinds short of their want weigh most; every kind keeps a chance.
    int32_t wars = 0;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        const classCivilization* other = CivilizationOfSlot(slot);
        wars += other != nullptr && other != this && !other->IsDead() && GetRelation(slot) == kRelationWar ? 1 : 0;
    }
    const std::array<std::pair<int32_t, int32_t>, 3> wantAndHave = {{
        {1 + CountActiveTradeRoutes() / 2, GetNumStarbases(kStarbaseEconomic)},
        {1 + colonyCount / 4, GetNumStarbases(kStarbaseCulture)},
        {1 + wars, GetNumStarbases(kStarbaseMilitary)},
    }};
    constexpr uint32_t kKeptChance = 10;
    constexpr uint32_t kPerMissingBase = 100;
    for (size_t kind = 0; kind < wantAndHave.size(); ++kind) {
        const auto [want, have] = wantAndHave[kind];
        starbaseSiteWeights[kind] = kKeptChance + kPerMissingBase * static_cast<uint32_t>(std::max(want - have, 0));
    }
}
