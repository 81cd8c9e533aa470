// The base budget rule of every civilization and the order of the computer players' ship
// planning passes.
#include "AI/AICivilizationGeneral.h"
#include "AI/AIPlanningSupport.h"
#include "AI/AIShipSupport.h"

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
