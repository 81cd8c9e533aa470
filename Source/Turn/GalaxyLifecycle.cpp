// Moving the galaxy from one game to the next: clearing the per-game settings and killing the
// objects of the old game (its worker threads stopped and waited for first), and the galaxy's end.
#include "Galaxy/Galaxy.h"

#include "Foundation/DebugLog.h"
#include "Foundation/Thread.h"
#include "Turn/StoryGenerator.h"
#include "Turn/TurnEventLog.h"
#include "Rules/CivilizationRules.h"
#include "Ships/StarShip.h"
#include "Planets/Colony.h"
#include "Civs/Civilization.h"
#include "Foundation/IniSettings.h"
#include "Foundation/RuntimeRandom.h"
#include "Core/ModelHooks.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Anomaly.h"
#include "Galaxy/AscensionCrystal.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Resource.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"
#include "Galaxy/TurnWorkers.h"

#include "Foundation/SavedImage.h"

#include <chrono>
#include <cstring>
#include <ctime>

namespace {
// Each object of the table is made inactive, deleted and its entry emptied.
template <class Table> void DeactivateAndDelete(Table& table) {
    for (auto*& object : table) {
        if (object != nullptr) {
            object->SetActive(0);
            delete object;
            object = nullptr;
        }
    }
}
} // namespace

std::string FormatGameTimestamp(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                                int32_t milliseconds) {
    return FormatText("%04d%02d%02d%02d%02d%02d%02d", year, month, day, hour, minute, second, milliseconds);
}

void classGalaxy::ClearGalaxySettings() {
    DebugMessage("Clear galaxy settings.");
    disableEspionage = 0;
    disableRangeRules = 0;
    minorRacesEnabled = 1;
    autoTurnActive = 0;

    IniSettings& prefs = GameFolders().Preferences();
    autoLaunch = prefs.GetInt("GameOptions", "AutoLaunch", 0);
    rallyPointsUseAutoLaunch = prefs.GetInt("GameOptions", "RallyPointsUseAutoLaunch", 0);
    autoLaunchTransports = prefs.GetInt("GameOptions", "AutoLaunchTransports", 0);
    minDefendersInOrbit = prefs.GetInt("GameOptions", "MinDefendersInOrbit", 3);

    reservedH = 0;
    g_firstTurnPending = 1;
    rallyPointCount = 0;
    nextRallyPointId = 0;
    asteroidFieldCount = 0;
    miningBaseCount = 0;
    endMode = 0;
    cultureDone = 1;
    aiDone = 1;
    workerPassDue = 0;
    movingCivilization = -1;
    endTurnRequested = 0;
    turnHoldingShipId = -1;
    handMovedThisTurn = 0;
    movingShip = nullptr;
    stoppedMovePass = {};
    groupOrderList.clear();
    statisticsReady = 0;
    winnerSlot = -1;
    newCivilizationCounter = 1;
    cultureWinCountdown = 0;
    cultureLeadAnnounced = 0;
    cultureDefeatWarned = 0;
    aiTechWinAnnounced = 0;
    terrorStarLossFlag = 0;
    terrorStarWinFlag = 0;
    turnProcessState = 0;
    turnFlagB = 0;
    activeShip = nullptr;
    selectedShip = nullptr;
    selectedPlanet = nullptr;
    selectedStar = nullptr;
    selectedObjectA = nullptr;
    selectedObjectB = nullptr;
    // The workers were stopped and waited for by the kill; their handles go with them.
    threadSlot = 0;
    resourceCount = 0;
    crystalCount = 0;
    nextCrystalId = 0;
    sectorsAcross = 0;
    worldSize = 0;
    tilesAcross = 0;
    starCount = 0;
    starCountUncapped = 0;
    planetCount = 0;
    fleetCounters.fill(0);
    nextCustomRaceId = 31;
    turnPhase = 0;
    shipList = nullptr;
    ShipListChanged();
    rallyPointList = nullptr;
    otherObjectList = nullptr;
    invalidDataFlag = invalidDataLatch;
    anomalyCount = 0;

    DebugMessage("Clear influence.");
    std::memset(sectorExplored, 0, sizeof sectorExplored);
    std::memset(sectorInfluence, 0, sizeof sectorInfluence);
    eventState.fill(0);
    eventState[5] = -1;
    eventState[10] = -1;
    eventState[11] = -1;
    autosaveCountdown = autosaveInterval;
    turnFlagA = 1;
    autosaveDue = 0;
    nextTurnRequested = 0;
    reservedA = 0;
    reservedG = 0;
    reservedD = 0;
    abilityBonus.fill(0);
    scenario = nullptr;
    campaign = nullptr;
    campaignTitle.clear();
    std::memset(clearedText, 0, sizeof clearedText);
    reservedM = 0;
    tradeRouteBase = 1;
    reservedL = 0;

    DebugMessage("Clear up laws.");
    for (auto& law : upLaws) {
        law.fill(0);
    }
    DebugMessage("Clear first time events.");
    firstTimeEvents.fill(0);

    DebugMessage("Clear wonders and trade goods.");
    builtWonders.clear();
    takenTradeGoods.clear();
    wondersByName.clear();
    tradeGoodsByName.clear();

    DebugMessage("Clear sector mapper.");
    if (CSectorMapper* mapper = GetGlobalSectorMapper()) {
        mapper->Clear();
    }

    techRate = 2;
    static const char* const kOptionKeys[kGameOptionCount] = {
        "DisableTechTrading", "DisableBlindExploration", "MegaEvents",        "SuperAbilities",
        "AllowSurrenders",    "ConqueredShipsSurvive",   "AllowTechStealing",
    };
    static const int32_t kOptionDefaults[kGameOptionCount] = {0, 0, 1, 1, 1, 1, 1};
    for (int32_t i = 0; i < kGameOptionCount; ++i) {
        gameOptions[i] = prefs.GetInt("GalaxySetup", kOptionKeys[i], kOptionDefaults[i]);
    }
    delete storyGenerator;
    storyGenerator = nullptr;
    // The saved game's own counters and marks.
    difficultyLevel = 0;
    nextShipId = 0;
    nextObjectId = 0;
    nextCivilizationId = 0;
    definitionState = 0;
    deadShipTurns.clear();
}

void classGalaxy::KillGame() {
    DebugMessage("Killing threads.");
    // The workers are asked to stop and waited for; the kill never returns while one of them
    // may still touch the galaxy. What their last pass queued for the interface is dropped with
    // the game.
    StopWorkerThreads();

    DebugMessage("Kiling civs.");
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        delete civs[slot];
        civs[slot] = nullptr;
        raceSlot[slot] = -1;
        civRank[slot] = 0;
        creationSlot[slot] = -1;
    }
    raceList.clear();

    DebugMessage("Killing ships.");
    // The selection goes before the objects it names: each object deleted below may tell the map
    // view, which reads the selected ship.
    activeShip = nullptr;
    selectedShip = nullptr;
    movingShip = nullptr;
    selectedPlanet = nullptr;
    selectedStar = nullptr;
    selectedObjectA = nullptr;
    selectedObjectB = nullptr;
    groupOrderList.clear();
    shipIdsInUse.clear();
    shipIdsInUse.shrink_to_fit();
    moveQueue.clear();
    moveQueueB.clear();
    stoppedMovePass = {};
    DisbandOrbitFleets();
    if (shipList) {
        shipList->DeleteAll();
        shipList = nullptr;
        ShipListChanged();
    }
    for (classStarShip* ship : deadShips) {
        delete ship;
    }
    deadShips.clear();
    deadShips.shrink_to_fit();

    DebugMessage("Killing rallypoints.");
    if (rallyPointList) {
        rallyPointList->DeleteAll();
        rallyPointList = nullptr;
    }
    rallyPointCount = 0;
    nextRallyPointId = 0;
    DebugMessage("Killing misc objects.");
    if (otherObjectList) {
        otherObjectList->DeleteAll();
        otherObjectList = nullptr;
    }
    DebugMessage("Killing stars.");
    for (classStar*& star : stars) {
        if (star) {
            star->SetActive(0);
            delete star;
            star = nullptr;
        }
    }
    DebugMessage("Killing anomalies.");
    DeactivateAndDelete(anomalies);
    DebugMessage("Killing asteroid fields.");
    DeactivateAndDelete(asteroidFields);
    DebugMessage("Killing asteroid field mining bases.");
    DeactivateAndDelete(miningBases);
    DebugMessage("Killing space resources.");
    DeactivateAndDelete(resources);
    DebugMessage("Killing ascension crystals.");
    for (CAscensionCrystal*& crystal : crystals) {
        delete crystal;
        crystal = nullptr;
    }
    crystalCount = 0;
    nextCrystalId = 0;
    DebugMessage("Killing colonies and planets.");
    for (int32_t id = 0; id < kMaxPlanets; ++id) {
        delete colonies[id];
        colonies[id] = nullptr;
        if (planets[id]) {
            planets[id]->SetActive(0);
            delete planets[id];
            planets[id] = nullptr;
        }
    }
    startPlanetQueue.clear();
    startStarQueue.clear();
    reservedStartStars.fill(nullptr);

    DebugMessage("killing scenario.");
    // The galaxy cannot see the scenario's and the campaign's classes: the rules link, which made
    // them, takes back the galaxy's hold.
    IRulesModelLink& link = RulesModelLink();
    link.ReleaseScenario(scenario);
    scenario = nullptr;
    link.ReleaseCampaign(campaign);
    campaign = nullptr;
    campaignTitle.clear();
    mapGivesKeshVarinPlanets = 0;
    mapKeepsPlayerPlanets = 0;

    DebugMessage("Clearing Turn Event Log");
    if (turnEventLog != nullptr) {
        turnEventLog->Clear(1);
    }
    g_currentPlayer = -1;
    DeleteGameTechTrees();

    ClearGalaxySettings();
}

void classGalaxy::StampNewGame(int32_t format) {
    galaxyFormat = format;
    InterfaceHooks().ResetGameInterface();
    delete storyGenerator;
    storyGenerator = nullptr;
    // The id is the first draw of the new game, before any draw of generation: the turns reseed
    // their streams from it and the saved game carries it, so a loaded game plays on as saved.
    gameId = RuntimeRand() % 999999999;
    std::memset(createdVersion, 0, sizeof createdVersion);
    std::memset(gameTimestamp, 0, 255);
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const int32_t milliseconds = static_cast<int32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    CopyTextField(gameTimestamp, FormatGameTimestamp(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                                     local.tm_hour, local.tm_min, local.tm_sec, milliseconds));
    CopyTextField(createdVersion, GameFolders().ProgramVersionText());
}

void classGalaxy::KillGalaxy() {
    DebugMessage("Killing Galaxy");
    KillGame();
    ClearDataDefinitions();
    MapViewHooks().ReleaseGameGraphics();
    DebugMessage("Killing Galaxy: Completed");
}

// Whatever the kill left (a galaxy destroyed without KillGalaxy) is freed here.
classGalaxy::~classGalaxy() {
    StopWorkerThreads();
    FreeDefinitionLists();
    delete storyGenerator;
    if (turnEventLog != nullptr) {
        turnEventLog->Clear(1);
        delete turnEventLog;
    }
}
