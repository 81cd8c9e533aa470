// Colony production, budget, constructor and ship orders, planet improvements, military targets
// and scrapping of the computer players. Most of these operations are not built yet: each such
// body does nothing and answers nothing, and says so.
#include "AI/AICivilizationGeneral.h"
#include "AI/AIPlanningSupport.h"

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

// Not built yet: planet improvement planning.
int32_t classCivilization::PlanPlanetImprovements() {
    return 0;
}
// Not built yet: the ship order operations.
int32_t classCivilization::OrderConstructor(classStarShip*) {
    return 0;
}
int32_t classCivilization::OrderImproveAsteroidField(classStarShip*) {
    return 0;
}
int32_t classCivilization::OrderWarship(classStarShip*) {
    return 0;
}
int32_t classCivilization::OrderHuntShip(classStarShip*) {
    return 0;
}
int32_t classCivilization::OrderAttackForce(classStarShip*) {
    return 0;
}
// Not built yet: the nearest planet of another civilization.
classPlanet* classCivilization::FindNearestPlanetFor(classCivilization*, uint32_t, uint32_t) {
    return nullptr;
}
// Not built yet: merging warships into fleets.
void classCivilization::FormNewFleets() {}

// --- the General class and the personalities
// Not built yet: the General's planet improvements.
int32_t classAICivilization_General::PlanPlanetImprovements() {
    return 0;
}
// Not built yet: whether enough own force chases a ship.
int32_t classAICivilization_General::HaveEnoughForceAgainst(classStarShip*) {
    return 0;
}

// Not built yet: the personalities' planet improvements, budgets, constructor orders, colony
// build choices and colony risks, and the Dividez colony ship orders.
int32_t classAICivilization_Dividez::PlanPlanetImprovements() {
    return 0;
}
int32_t classAICivilization_Dividez::OrderConstructor(classStarShip*) {
    return 0;
}
int32_t classAICivilization_KeshVarin::PlanPlanetImprovements() {
    return 0;
}
int32_t classAICivilization_KeshVarin::OrderConstructor(classStarShip*) {
    return 0;
}
int32_t classAICivilization_MinorRace::PlanPlanetImprovements() {
    return 0;
}
int32_t classAICivilization_MinorRace::OrderConstructor(classStarShip*) {
    return 0;
}
int32_t classAICivilization_Diplomat::PlanPlanetImprovements() {
    return 0;
}
int32_t classAICivilization_Diplomat::OrderConstructor(classStarShip*) {
    return 0;
}
int32_t classAICivilization_Crazy::PlanPlanetImprovements() {
    return 0;
}
int32_t classAICivilization_Crazy::OrderConstructor(classStarShip*) {
    return 0;
}
