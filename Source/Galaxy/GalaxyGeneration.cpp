// A new game's galaxy made from the setup record: the galaxy emptied and sized, the random map's
// stars, planets, anomalies, resources, crystals and bonuses, the asteroid fields, the start
// systems' bonuses and the pirates. Every draw comes from the calling thread's runtime stream, so
// one seed gives one galaxy.
#include "Galaxy/Galaxy.h"

#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Galaxy/AscensionCrystal.h"
#include "Galaxy/GenerationRandom.h"
#include "Galaxy/NewGameSetup.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"
#include "Platform/Os/Memory.h"
#include "Rules/CivilizationRules.h"

#include <cstring>
#include <vector>

namespace {
void CopyFixedText(char* target, size_t size, const std::string& text) {
    std::memset(target, 0, size);
    std::strncpy(target, text.c_str(), size - 1);
}
} // namespace

bool classGalaxy::IsCustomMap() const {
    return customMapName[0] != '\0' && std::strcmp(customMapName, GameString("GalaxyWnd", "None")) != 0;
}

void classGalaxy::CreateRandomMap() {
    DebugMessage("Creating Random Map... Stars");
    CreateStars();
    DebugMessage("Creating Random Map... Planets");
    CreatePlanets();
    DebugMessage("Creating Random Map... Anomalies");
    CreateAnomalies();
    DebugMessage("Creating Random Map... Resources");
    CreateResources();
    DebugMessage("Creating Random Map... Ascension Crystals");
    PlaceAscensionCrystals();
    DebugMessage("Creating Random Map... Done");
    DebugMessage("Distributing bonuses on planets...");
    DistributePlanetBonuses(5);
}

int32_t classGalaxy::CreateGalaxy(const NewGameSetup* setup) {
    InterfaceHooks().StopPlanetSurfaceThread();
    if (setup == nullptr) {
        DebugError("Fatal Error!!!  Unable to create galaxy!");
        return 0;
    }
    const bool customMap = setup->galaxySize >= kFirstCustomMapSize;
    if (customMap && RulesModelLink().CustomMaps() == nullptr) {
        // Custom maps are read by the saved games' library; without it nothing is emptied.
        DebugError("Custom maps need the saved games' map readers.");
        DebugError("Fatal Error!!!  Unable to create galaxy!");
        return 0;
    }

    // The game's id was drawn by the new game's stamp before this; the kill leaves it.
    KillGame();
    // The new galaxy's objects (planets, civilizations, their technology trees) take some
    // megabytes in small blocks: the heap's pages for them are made at once, not each at its
    // first write (a process's first galaxy would otherwise take thousands of page faults).
    constexpr size_t kGenerationHeapBytes = size_t{12} << 20;
    os::PrepareHeap(kGenerationHeapBytes);
    mapGivesKeshVarinPlanets = 0;
    mapKeepsPlayerPlanets = 0;
    mapPlanetOwners.clear();
    year = 2227;
    month = 1;
    week = 1;
    turn = 0;

    setupValue1 = setup->starDensity;
    habitablePlanetSetting = setup->habitableSetting;
    anomalySetting = setup->anomalySetting;
    starFrequency = setup->starSetting;
    planetFrequency = setup->planetSetting;
    asteroidFieldSetting = setup->asteroidSetting;
    setupValue7 = setup->extraSetting;
    techRate = setup->techRate;
    setupLevel = setup->aiLevel;
    reportValue = setup->aiLevel2;
    CopyFixedText(customMapName, sizeof(customMapName), setup->customMapPath);
    CopyFixedText(campaignFileName, sizeof(campaignFileName), setup->campaignName);
    if (setup->campaign != nullptr) {
        // A campaign's mission: the galaxy holds the running campaign for as long as the game
        // runs (the setup keeps its own hold for the next mission).
        IRulesModelLink& link = RulesModelLink();
        link.HoldCampaign(setup->campaign);
        campaign = setup->campaign;
        campaignTitle = link.CampaignName(campaign);
    }
    if (modsActive) {
        DebugMessage("Using mod %s", modName.c_str());
        DebugMessage("Mod description: %s", modDescription.c_str());
    }
    victorySwitches = setup->victorySwitches;
    ruleSwitchOverride = setup->ruleSwitchOverride;
    if (ruleSwitchOverride == 0) {
        ruleSwitches.fill(1);
    }

    if (!customMap) {
        if (SetGalaxySize(setup->galaxySize, 0) != 0) {
            DebugError("Fatal Error!!!  Unable to create galaxy!");
            return 0;
        }
        DebugMessage("Galaxy Size Set: %lu x %lu", static_cast<unsigned long>(sectorsAcross),
                     static_cast<unsigned long>(sectorsAcross));
        DebugMessage("Creating Random Map");
        CreateRandomMap();
    } else if (!CreateCustomMap(setup->customMapPath)) {
        DebugError("Fatal Error!!!  Unable to create galaxy!");
        return 0;
    }

    CopyFixedText(customMapName, sizeof(customMapName), setup->customMapPath);
    if (CSectorMapper* mapper = GetGlobalSectorMapper()) {
        mapper->RebuildOccupiedTiles(-1, 0, -1);
    }

    InterfaceHooks().WaitForCivilizationCreation();

    int32_t activeMajors = 0;
    for (int32_t active : setup->slotActive) {
        activeMajors += active ? 1 : 0;
    }
    if (!customMap) {
        DebugMessage("Creating Random Map... Asteroid Fields");
        CreateAsteroidFieldGroups(activeMajors);
    }

    DebugMessage("Setting Game Options");
    gameOptions = setup->gameOptions;
    minorRacesEnabled = setup->minorRaces != 0 ? 1 : 0;
    newCivilizationsAllowed = minorRacesEnabled;

    CreateCivilizationsOfSetup(*setup);

    // The surface thread reads planets without a lock: it starts only once no step changes them.
    InterfaceHooks().StartPlanetSurfaceThread();

    DebugMessage("Galaxy Create... Done");
    return 1;
}
