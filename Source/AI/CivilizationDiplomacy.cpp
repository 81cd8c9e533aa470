// The computer players' diplomacy: relation steps, war declarations, alliances, tribute, peace,
// share treaties, trespass warnings and surrender.
#include "AI/AICivilizationGeneral.h"
#include "AI/AIPlanningSupport.h"

using namespace ai;

// Not built yet.
void classCivilization::ConductDiplomacy() {}
// Not built yet.
void classCivilization::CheckTrespassers() {}
// Not built yet.
void classCivilization::DemandTributeFrom(classCivilization*) {}
// Not built yet.
void classCivilization::ConsiderEndingWar(classCivilization*) {}
// Not built yet.
void classCivilization::OfferAllyHelp(classCivilization*) {}
// Not built yet.
void classCivilization::ScheduleWarDeclaration(classCivilization*) {}
// Not built yet.
void classCivilization::DeclarePendingWars() {}
// Not built yet.
void classCivilization::SeekAllies(classCivilization*) {}
// Not built yet.
void classCivilization::ConsiderShareTreaties(classCivilization*) {}
// Not built yet.
int32_t classCivilization::GrantShareEconomy(classCivilization*, int32_t) {
    return 0;
}
// Not built yet.
int32_t classCivilization::GrantShareResearch(classCivilization*, int32_t) {
    return 0;
}
// Not built yet.
void classCivilization::ConsiderSurrender() {}
