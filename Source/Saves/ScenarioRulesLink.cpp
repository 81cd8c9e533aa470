// The rules' link with scenarios.
#include "Saves/ScenarioRulesLink.h"

#include "Rules/CustomMapRules.h"
#include "Saves/Campaign.h"
#include "Saves/CustomMapFile.h"
#include "Saves/Scenario.h"

// Connects the rules code with scenarios, campaigns and custom map files. Civilization requests
// pass straight on to the default link, while scenarios and campaigns are handled by reference
// count: each hold or load needs a matching release. Map reading goes through a small adapter that
// forwards to the custom map functions. Both the adapter and the link itself are single shared
// objects without data of their own.
ICivilizationRules* CScenarioRulesLink::CivilizationRules(classCivilization* civ) {
    return DefaultRulesModelLink().CivilizationRules(civ);
}

classCivilization* CScenarioRulesLink::NewCivilization(int32_t personality, int32_t raceId, int32_t slot) {
    return DefaultRulesModelLink().NewCivilization(personality, raceId, slot);
}

// The conversion needs the full CScenario type, because IScenarioRules is its second base and the
// pointer may have to be adjusted. Null stays null.
IScenarioRules* CScenarioRulesLink::ScenarioRules(CScenario* scenario) {
    return scenario;
}

// An empty or null path means no scenario. A path to a missing file still gives an object, filled
// with defaults, which is why LoadDefinition's constant true is not tested.
CScenario* CScenarioRulesLink::LoadScenario(const char* path) {
    if (path == nullptr || *path == '\0') {
        return nullptr;
    }
    auto* scenario = new CScenario;
    // This reference belongs to the caller, who gives it back through ReleaseScenario.
    scenario->AddRef();
    scenario->LoadDefinition(path);
    return scenario;
}

void CScenarioRulesLink::ReleaseScenario(CScenario* scenario) {
    if (scenario != nullptr) {
        scenario->Release();
    }
}

void CScenarioRulesLink::ReleaseCampaign(CCampaign* campaign) {
    if (campaign != nullptr) {
        campaign->Release();
    }
}

void CScenarioRulesLink::HoldScenario(CScenario* scenario) {
    if (scenario != nullptr) {
        scenario->AddRef();
    }
}

void CScenarioRulesLink::HoldCampaign(CCampaign* campaign) {
    if (campaign != nullptr) {
        campaign->AddRef();
    }
}

std::string CScenarioRulesLink::CampaignName(const CCampaign* campaign) {
    return campaign != nullptr ? std::string(GetCampaignNameOf(*campaign)) : std::string();
}

namespace {
// The map files' readers, as the galaxy's generation asks for them.
class CCustomMapReaders : public ICustomMapRules {
public:
    bool ReadSize(const std::string& path, int32_t& sectorsOut, int32_t& sizeIndexOut) override {
        return ReadCustomMapSize(path, sectorsOut, sizeIndexOut);
    }
    bool LoadStars(classGalaxy& galaxy, const std::string& path) override { return LoadCustomMapStars(galaxy, path); }
    bool LoadPlanets(classGalaxy& galaxy, const std::string& path) override {
        return LoadCustomMapPlanets(galaxy, path);
    }
    bool LoadResources(classGalaxy& galaxy, const std::string& path) override {
        return LoadCustomMapResources(galaxy, path);
    }
    bool LoadAscensionCrystals(classGalaxy& galaxy, const std::string& path) override {
        return LoadCustomMapAscensionCrystals(galaxy, path);
    }
    bool LoadAsteroidFields(classGalaxy& galaxy, const std::string& path) override {
        return LoadCustomMapAsteroidFields(galaxy, path);
    }
    int32_t LoadShips(classGalaxy& galaxy, const std::string& path, int32_t slot, int32_t mapOwner) override {
        return LoadCustomMapShips(galaxy, path, slot, mapOwner);
    }
    int32_t ApplyDisplayNames(classGalaxy& galaxy, const std::string& path, bool ships) override {
        // The flag selects which names are applied in this call: ships or map objects, not both.
        return ApplyCustomMapDisplayNames(galaxy, path, ships ? CustomMapNames::Ships : CustomMapNames::MapObjects);
    }
};
} // namespace

// The adapter is created on the first call and lives until the program ends, so callers must not
// delete it.
ICustomMapRules* CScenarioRulesLink::CustomMaps() {
    static CCustomMapReaders readers;
    return &readers;
}

// Every caller gets the same link, built on first use, which avoids depending on the start-up
// order of other static objects.
IRulesModelLink& ScenarioRulesLink() {
    static CScenarioRulesLink link;
    return link;
}
