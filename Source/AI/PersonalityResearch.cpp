// The personalities' own research choices.
#include "AI/AICivilizationGeneral.h"
#include "AI/AIPlanningSupport.h"

using namespace ai;

// Not built yet.
void classAICivilization_Dividez::ChooseResearch() {}
// Not built yet.
void classAICivilization_KeshVarin::ChooseResearch() {}
// Not built yet.
void classAICivilization_MinorRace::ChooseResearch() {}
// Not built yet.
void classAICivilization_Diplomat::ChooseResearch() {}
// Not built yet.
void classAICivilization_Crazy::ChooseResearch() {}
