// The research choice of a computer civilization.
#include "AI/AICivilizationGeneral.h"
#include "AI/AIPlanningSupport.h"

using namespace ai;

// Not built yet.
void classCivilization::ChooseResearch() {}
// Not built yet.
int32_t classCivilization::CountFriendlyMajors() const {
    return 0;
}
