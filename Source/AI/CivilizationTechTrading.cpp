// Technology trading between civilizations and the computer players' spoken announcements.
#include "AI/AICivilizationGeneral.h"
#include "AI/AIPlanningSupport.h"

using namespace ai;

// Not built yet.
void classCivilization::TradeTechnologies(classCivilization*) {}
// Not built yet.
void classCivilization::Announce(uint32_t) {}
