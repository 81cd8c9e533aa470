// The model reset: one call for every registry of the model.
#include "Model/ModelReset.h"

#include "Battles/BattleProcesses.h"
#include "Battles/TurnProcesses.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Core/TurnTimings.h"
#include "Foundation/StringTable.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GalaxyModule.h"
#include "Civs/GalaxyMusic.h"
#include "Galaxy/HeightField.h"
#include "Planets/PlanetDescriptions.h"
#include "Rules/AbilityOptions.h"
#include "Rules/ComponentDef.h"
#include "Rules/CustomRaceValidation.h"
#include "Rules/FlavorTexts.h"
#include "Rules/RaceConfig.h"
#include "Rules/RaceDefinition.h"
#include "Rules/RulesLoader.h"
#include "Rules/ShipDesignFile.h"
#include "Rules/StarbaseModule.h"
#include "Rules/Tech.h"
#include "Rules/TechParser.h"
#include "Rules/Topics.h"

// Runs a flat sequence of reset calls and plain assignments, grouped into shared basics, rule
// registries, then galaxy-wide tables and values. It takes no arguments and returns nothing, so a
// caller gets no sign of what was cleared. State added to the model outside the galaxy object
// needs its own line here, or it carries over into the next game or test.
void ResetModelState() {
    // Shared basics.
    ResetDefaultHooks();
    ResetTurnTimings();
    // The empty braces pass a value-initialised set of hooks, which replaces whatever set was
    // installed before.
    SetThreadHooks({});
    GameStrings().Clear();

    // Rule registries.
    ResetAbilityOptions();
    FreeComponentDefs();
    ResetRaceConfigs();
    RaceNameTable().clear();
    ResetFlavorTexts();
    ResetRulesLoader();
    ResetShipConfigRegistry();
    ClearPendingStarbaseReferences();
    ClearAbilityTags();
    FreePrerequisiteNames();
    ClearTechSources();
    ClearGameTopics();
    ClearScenarioTopics();
    ResetTopicRaces();
    g_remainingCustomizationPoints = 0;

    // Galaxy-wide tables and game values.
    ResetGalaxyModuleTables();
    ResetStatusReportFlags();
    ForgetTutorialList();
    CPregeneratedFileHF::ForgetCachedFiles();
    ResetPlanetRules();
    ResetMusicSelection();
    // ReportCivilization in GameReport.cpp rejects slots below 0, so -1 yields no civilization
    // until a player is set, while 0 would name the first slot.
    g_currentPlayer = -1;
    g_observedPlayer = 0;
    g_computerTestGame = false;
    g_firstTurnPending = 0;
    g_workerThreadsStarted = 0;
    g_galaxySizeBonus = 0;
    g_bPreventMoveShip = 0;
    ResetGameProcessManager();
    ResetBattlePresentationState();
}
