// The rules' link with the saved games' library: civilizations through the civilizations' own
// link, scenarios through CScenario, so that applying a scenario to a new game reads the real
// scenario. The program installs it as its services record's rules link.
#pragma once

#include "Rules/CivilizationRules.h"

class CScenarioRulesLink : public IRulesModelLink {
public:
    ICivilizationRules* CivilizationRules(classCivilization* civ) override;
    classCivilization* NewCivilization(int32_t personality, int32_t raceId, int32_t slot) override;
    // The scenario itself; null for null.
    IScenarioRules* ScenarioRules(CScenario* scenario) override;
    // A scenario holding one reference for the caller, read from the file (a missing file gives
    // every default); null without a path.
    CScenario* LoadScenario(const char* path) override;
    // Releases one reference of the object (the galaxy's).
    void ReleaseScenario(CScenario* scenario) override;
    void ReleaseCampaign(CCampaign* campaign) override;
    // Takes one reference of the object (the galaxy's).
    void HoldScenario(CScenario* scenario) override;
    void HoldCampaign(CCampaign* campaign) override;
    std::string CampaignName(const CCampaign* campaign) override;
    // The custom map readers of the saved games' library.
    ICustomMapRules* CustomMaps() override;
};

// The one link of the process.
IRulesModelLink& ScenarioRulesLink();
