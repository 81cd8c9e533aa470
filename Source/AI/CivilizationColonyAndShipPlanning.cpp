// The base budget rule, the order of the ship planning passes, the planet improvement planners'
// guard ratings, and the computer players' operations not built yet (space miner orders, the
// improvements' choice): each such body does nothing, answers nothing and says so.
#include "AI/AICivilizationGeneral.h"
#include "AI/AIPlanningSupport.h"
#include "AI/AIShipSupport.h"

namespace {

void RefreshGuardRatings(const classCivilization& civ) {
    classGalaxy* galaxy = GetGalaxy();
    for (int32_t id = 0; galaxy != nullptr && id < kMaxPlanets; ++id) {
        classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
        if (planet != nullptr && planet->GetOwner() == civ.slotIndex) {
            planet->guardRating = ai::GuardRating(*planet);
        }
    }
}

} // namespace

// --- budget
int32_t classCivilization::ManageBudget() {
    // Income counts tax and trade only.
    const int32_t income = taxIncome + tradeIncome;
    if (income > totalExpenses && treasury > 500) {
        ++spendingRate;
    } else if (income < totalExpenses) {
        --spendingRate;
    }
    return 0;
}

// --- ship missions: the order of the three passes
int32_t classCivilization::RunShipPlanning() {
    AssignShipMissions();
    IndexOwnWarshipPositions();
    ExecuteShipMissions();
    return 0;
}

// The planet improvement planners refresh each own planet's guard rating, which the colony risk
// tests read. Not built yet: the choice, placement and purchase of the improvements.
int32_t classCivilization::PlanPlanetImprovements() {
    RefreshGuardRatings(*this);
    return 0;
}

// --- the General class and the personalities
int32_t classAICivilization_General::PlanPlanetImprovements() {
    RefreshGuardRatings(*this);
    return 0;
}
// Not built yet: the personalities' improvement planners (they refresh the guard ratings only).
int32_t classAICivilization_Dividez::PlanPlanetImprovements() {
    RefreshGuardRatings(*this);
    return 0;
}
int32_t classAICivilization_KeshVarin::PlanPlanetImprovements() {
    RefreshGuardRatings(*this);
    return 0;
}
int32_t classAICivilization_MinorRace::PlanPlanetImprovements() {
    RefreshGuardRatings(*this);
    return 0;
}
int32_t classAICivilization_Diplomat::PlanPlanetImprovements() {
    RefreshGuardRatings(*this);
    return 0;
}
int32_t classAICivilization_Crazy::PlanPlanetImprovements() {
    RefreshGuardRatings(*this);
    return 0;
}
