// Moving the galaxy from one game to the next: clearing the per-game settings and killing the
// objects of the old game.
#include "Galaxy/Galaxy.h"

#include "Foundation/DebugLog.h"
#include "Foundation/IniSettings.h"
#include "Foundation/Semaphores.h"
#include "Foundation/Thread.h"
#include "Civs/Civilization.h"
#include "Planets/Colony.h"
#include "Core/ModelHooks.h"
#include "Turn/StoryGenerator.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"
#include "Ships/StarShip.h"

#include <cstring>

// Takes the galaxy back to an empty state between games. KillGalaxy runs KillGame and then drops
// the data definitions and graphics; KillGame stops the threads, deletes the objects and ends by
// resetting the settings. The order matters because the reset merely sets the list, selection and
// scenario pointers to null: run on a live game, it would lose the ship and rally point lists
// without freeing them. Preferences are read again at each reset, so changed options reach the
// next game.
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
    turnProcessState = 0;
    turnFlagB = 0;
    activeShip = nullptr;
    selectedShip = nullptr;
    selectedPlanet = nullptr;
    selectedStar = nullptr;
    selectedObjectA = nullptr;
    selectedObjectB = nullptr;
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
    rallyPointList = nullptr;
    otherObjectList = nullptr;
    // The flag restarts from the latch instead of 0, so a latched value carries over into the next
    // game.
    invalidDataFlag = invalidDataLatch;
    anomalyCount = 0;

    DebugMessage("Clear influence.");
    std::memset(sectorExplored, 0, sizeof sectorExplored);
    std::memset(sectorInfluence, 0, sizeof sectorInfluence);
    eventState.fill(0);
    // These three entries start at -1, so they must be set after the fill.
    eventState[5] = -1;
    eventState[10] = -1;
    eventState[11] = -1;
    // The countdown starts over at the full interval, so a new game does not inherit the old one's
    // progress towards an autosave.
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
    // Defaults pair with kOptionKeys by position: the first two options are off and the other five
    // on when the preferences lack them. A new option needs an entry in both arrays and a higher
    // kGameOptionCount.
    static const int32_t kOptionDefaults[kGameOptionCount] = {0, 0, 1, 1, 1, 1, 1};
    for (int32_t i = 0; i < kGameOptionCount; ++i) {
        gameOptions[i] = prefs.GetInt("GalaxySetup", kOptionKeys[i], kOptionDefaults[i]);
    }
    delete storyGenerator;
    // The null keeps the next reset from deleting the same generator twice.
    storyGenerator = nullptr;
}

// Threads go first, then the objects, then the containers that point to them, and the settings
// last.
void classGalaxy::KillGame() {
    DebugMessage("Killing threads.");
    // The workers are asked to stop and waited for; the kill never returns while one of them
    // may still touch the galaxy.
    if (cultureThread) {
        cultureThread->Stop();
    }
    if (aiThread) {
        aiThread->Stop();
    }

    DebugMessage("Kiling civs.");
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        delete civs[slot];
        civs[slot] = nullptr;
        // With -1 here CivilizationOfRace answers null for the race, so no old race number leads
        // to a slot of the next game.
        raceSlot[slot] = -1;
        civRank[slot] = 0;
        creationSlot[slot] = -1;
    }
    raceList.clear();

    DebugMessage("Killing ships.");
    shipIdsInUse.clear();
    // Clearing keeps the vector's capacity; the shrink asks for the memory of a long game to be
    // given back.
    shipIdsInUse.shrink_to_fit();
    moveQueue.clear();
    moveQueueB.clear();
    orbitFleetPlanets.clear();
    if (shipList) {
        shipList->DeleteAll();
        shipList = nullptr;
    }
    // Dead ships are held in a container of their own and need their own deletion, apart from the
    // ship list.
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
    // The loop variable is a reference to the pointer, so the null lands in the table and not in a
    // copy.
    for (classStar*& star : stars) {
        if (star) {
            star->SetActive(0);
            delete star;
            star = nullptr;
        }
    }
    // No game makes anomalies, asteroid fields, mining bases, resources or crystals yet: their
    // classes come with the objects themselves, and each brings its deletion step here.
    DebugMessage("Killing anomalies.");
    DebugMessage("Killing asteroid fields.");
    DebugMessage("Killing asteroid field mining bases.");
    DebugMessage("Killing space resources.");
    DebugMessage("Killing ascension crystals.");
    crystalCount = 0;
    nextCrystalId = 0;
    DebugMessage("Killing colonies and planets.");
    for (int32_t id = 0; id < kMaxPlanets; ++id) {
        // Colonies and planets share the id as index, and the colony goes before the planet with
        // the same id.
        delete colonies[id];
        colonies[id] = nullptr;
        if (planets[id]) {
            planets[id]->SetActive(0);
            delete planets[id];
            planets[id] = nullptr;
        }
    }
    startPlanetQueue.clear();
    // The queue and the reserved stars hold plain pointers to the stars deleted above, so they
    // must be emptied before anyone reads them again.
    startStarQueue.clear();
    reservedStartStars.fill(nullptr);

    DebugMessage("killing scenario.");
    scenario = nullptr;
    campaign = nullptr;
    mapGivesKeshVarinPlanets = 0;
    mapKeepsPlayerPlanets = 0;

    DebugMessage("Clearing Turn Event Log");
    g_currentPlayer = -1;
    DeleteGameTechTrees();

    // Until this call the selection fields may still point to deleted objects, so nothing before
    // it should use them.
    ClearGalaxySettings();
}

// The definitions go after the game's objects, so that these are deleted while their definitions
// still exist.
void classGalaxy::KillGalaxy() {
    DebugMessage("Killing Galaxy");
    KillGame();
    ClearDataDefinitions();
    MapViewHooks().ReleaseGameGraphics();
    DebugMessage("Killing Galaxy: Completed");
}
