// Refits of obsolete ships to the current designs.
#include "AI/AICivilizationGeneral.h"
#include "AI/AIPlanningSupport.h"

using namespace ai;

// Not built yet.
void classCivilization::UpgradeObsoleteShips() {}
// Not built yet.
void classAICivilization_Dividez::UpgradeObsoleteShips() {}
