// Where a computer civilization places its espionage agents.
#include "AI/AICivilizationGeneral.h"
#include "AI/AIPlanningSupport.h"

using namespace ai;

// Not built yet.
void classCivilization::PlaceEspionageAgents() {}
