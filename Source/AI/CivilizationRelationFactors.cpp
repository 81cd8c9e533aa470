// How a computer civilization judges another: the relation target and its nineteen factors, and
// the weighing of the human player's forces.
#include "AI/AICivilizationGeneral.h"
#include "AI/AIPlanningSupport.h"

using namespace ai;

// Not built yet.
int32_t classCivilization::CalcRelationTarget(classCivilization*) {
    return 0;
}
// Not built yet.
int32_t classCivilization::EvalMilitaryFactor(classCivilization*) {
    return 0;
}
// Not built yet.
int32_t classCivilization::EvalOtherWarFactor(classCivilization*) {
    return 0;
}
// Not built yet.
int32_t classCivilization::EvalTradeFactor(classCivilization*) {
    return 0;
}
// Not built yet.
int32_t classCivilization::EvalEthicsFactor(classCivilization*) {
    return 0;
}
// Not built yet.
int32_t classCivilization::EvalDealingsFactor(classCivilization*) {
    return 0;
}
// Not built yet.
int32_t classCivilization::EvalHelpFactor(classCivilization*) {
    return 0;
}
// Not built yet.
int32_t classCivilization::EvalDistanceFactor(classCivilization*) {
    return 0;
}
// Not built yet.
int32_t classCivilization::EvalInfluenceFactor(classCivilization*) {
    return 0;
}
// Not built yet.
int32_t classCivilization::EvalMilitaristicFactor(classCivilization*) {
    return 0;
}
// Not built yet.
int32_t classCivilization::EvalRacialFactor(classCivilization*) {
    return 0;
}
// Not built yet.
int32_t classCivilization::EvalFriendshipFactor(classCivilization*) {
    return 0;
}
// Not built yet.
int32_t classCivilization::EvalDiplomacyFactor(classCivilization*) {
    return 0;
}
// Not built yet.
int32_t classCivilization::EvalIntelligenceFactor(classCivilization*) {
    return 0;
}
// Not built yet.
int32_t classCivilization::EvalTrustFactor(classCivilization*) {
    return 0;
}
// Not built yet.
int32_t classCivilization::EvalFearFactor(classCivilization*) {
    return 0;
}
// Not built yet.
int32_t classCivilization::EvalTreatyFactor(classCivilization*) {
    return 0;
}
// Not built yet.
int32_t classCivilization::EvalGrudgeFactor(classCivilization*) {
    return 0;
}
// Not built yet.
int32_t classCivilization::EvalWarmongerFactor(classCivilization*) {
    return 0;
}
// Not built yet.
int32_t classCivilization::EvalAscensionFactor(classCivilization*) {
    return 0;
}
// Not built yet.
int32_t classCivilization::AssessHumanThreat() {
    return 0;
}
// Not built yet.
int32_t classAICivilization_Diplomat::EvalMilitaryFactor(classCivilization*) {
    return 0;
}
// Not built yet.
int32_t classAICivilization_Diplomat::EvalTradeFactor(classCivilization*) {
    return 0;
}
