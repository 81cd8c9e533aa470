// A scenario's game in the new-game record, and the designer opened on the human's race.
#include "Screens/FrontEnd/ScenarioSetup.h"

#include "Core/Limits.h"
#include "Core/ModelHooks.h"
#include "Foundation/PropertyBucket.h"
#include "Galaxy/NewGameSetup.h"
#include "Platform/Os/Paths.h"
#include "Rules/RaceConfig.h"
#include "Saves/Campaign.h"
#include "Saves/Scenario.h"
#include "Screens/FrontEnd/CustomRaceRequests.h"
#include "Shell/InterfaceHelpers.h"

#include <algorithm>
#include <string>

// Carries a scenario's choices into the new-game record and passes the human's race on to the
// designer. ApplyScenarioToSetup answers the player's slot, which ApplyHumanParty takes to read
// the party from that slot's race configuration. OpenDesignerOnHumanRace uses the slot stored in
// the record, so the scenario has to be applied before it.
int32_t ApplyScenarioToSetup(NewGameSetup& setup, CScenario& scenario) {
    setup.galaxySize = kFirstCustomMapSize;
    for (int32_t rule = 0; rule < kScenarioVictoryRules; ++rule) {
        setup.victorySwitches[static_cast<size_t>(rule)] = scenario.GetVictoryRule(rule);
    }
    // The scenario's number is used as an array index below, so it is forced into the valid slots:
    // -1 becomes 0.
    const int32_t player = std::clamp(scenario.GetPlayerRace(), 0, kMaxMajorCivs - 1);
    // The player's race may be one the player designed for the scenario (its folder's file).
    const std::string path = GameFolders().BuildRaceConfigPath(setup.slotRaceName[static_cast<size_t>(player)]);
    if (!path.empty() && os::FileExists(path)) {
        LoadRaceConfigFile(path.c_str(), player, 0);
    }
    setup.humanSlot = player;
    RestoreRaceConfigs(player);
    return player;
}

void ReleaseSetupCampaign(NewGameSetup& setup) {
    if (setup.campaign != nullptr) {
        setup.campaign->Release();
        // Cleared so that a second call does not release the campaign again.
        setup.campaign = nullptr;
    }
    setup.campaignName.clear();
}

void ApplyHumanParty(NewGameSetup& setup, int32_t player) {
    CPropertyBucket* race = GetRaceConfig(player);
    setup.humanParty = race != nullptr ? race->GetInt("PoliticalParty", 0) : 0;
}

void OpenDesignerOnHumanRace(const NewGameSetup* setup) {
    CPropertyBucket* race = setup != nullptr ? GetRaceConfig(setup->humanSlot) : nullptr;
    if (race != nullptr) {
        SetInterfaceColor(
            static_cast<uint32_t>(race->GetInt("InterfaceColor", static_cast<int32_t>(GetInterfaceColor()))));
    }
    const std::string name = race != nullptr ? race->GetString("Name", "") : std::string();
    // Without a record or a race the designer still opens, with an empty name.
    OpenRaceDesigner(name.c_str(), true);
}
