// The rules' link with scenarios.
#include "Saves/ScenarioRulesLink.h"

#include "Saves/Scenario.h"

ICivilizationRules* CScenarioRulesLink::CivilizationRules(classCivilization* civ) {
    return DefaultRulesModelLink().CivilizationRules(civ);
}

classCivilization* CScenarioRulesLink::NewCivilization(int32_t personality, int32_t raceId, int32_t slot) {
    return DefaultRulesModelLink().NewCivilization(personality, raceId, slot);
}

IScenarioRules* CScenarioRulesLink::ScenarioRules(CScenario* scenario) {
    return scenario;
}

CScenario* CScenarioRulesLink::LoadScenario(const char* path) {
    if (path == nullptr || *path == '\0') {
        return nullptr;
    }
    auto* scenario = new CScenario;
    scenario->AddRef();
    scenario->LoadDefinition(path);
    return scenario;
}

IRulesModelLink& ScenarioRulesLink() {
    static CScenarioRulesLink link;
    return link;
}
