// Threat assessment and weapon focus of the computer players.
#include "AI/AICivilizationGeneral.h"
#include "AI/AIPlanningSupport.h"

using namespace ai;

// Not built yet.
int32_t classCivilization::AssessThreats() {
    return 0;
}
// Not built yet.
void classCivilization::ChooseWeaponFocus() {}
// Not built yet.
int32_t classAICivilization_Dividez::AssessThreats() {
    return 0;
}
// Not built yet.
void classAICivilization_Dividez::ChooseWeaponFocus() {}
