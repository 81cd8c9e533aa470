// The non-player races of a new game: the KeshVarins (also brought in during a game by a galaxy
// event) and the minor races, each on a planet outside the start systems.
#include "Galaxy/Galaxy.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/PropertyBucket.h"
#include "Galaxy/GenerationRandom.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Star.h"
#include "Rules/CivilizationRules.h"
#include "Rules/CustomMapRules.h"
#include "Rules/RaceConfig.h"
#include "Ships/StarShip.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {
// Founds the non-player civilizations and looks for a home planet for each. CreateKeshVarins and
// CreateMinorRaces follow the same path: create the civilization, take the slot it was given, find
// and settle a planet, then set abilities and plan ships. BuildAvailablePlanetLists has to run
// before a planet is looked for, and the abilities are recalculated once the assigned ones are
// set. A civilization that gets no planet is kept all the same.
constexpr int32_t kKeshVarinSlot = 23;
constexpr int32_t kKeshVarinPersonality = 3;
constexpr int32_t kKeshVarinCivType = 3;
constexpr int32_t kMinorRaceFirstSlot = 13;
constexpr int32_t kMinorRaceCivPersonality = 5;
constexpr int32_t kRaceNameLimit = 35;
constexpr int32_t kTechnologyVictoryIndex = 1;

// The KeshVarins' fixed strengths beside the abilities the civilization header names.
constexpr int32_t kKeshVarinRangeAbility = 22;

// The number of minor races a setting above 8 gives a galaxy of that many sectors across.
int32_t MinorRacesForSize(int32_t sectorsAcross) {
    // Each limit is the last size of its step: 7 sectors across gives one race, 8 to 11 a draw
    // with limit 2. Sizes below 8 use up no random draw.
    if (sectorsAcross <= 4) {
        return 0;
    }
    if (sectorsAcross <= 7) {
        return 1;
    }
    if (sectorsAcross <= 11) {
        return DrawUpTo(2);
    }
    if (sectorsAcross <= 17) {
        return DrawUpTo(4);
    }
    return DrawUpTo(7);
}
} // namespace

// Returns 1 when they end up with a home. A 0 does not mean that nothing was created: it also
// covers a civilization that exists without a planet.
int32_t classGalaxy::CreateKeshVarins(int32_t midGame, int32_t) {
    const std::string name = std::string(GameString("MinorRaces", "KeshVarins")).substr(0, kRaceNameLimit);
    classCivilization* civ = CreateCivilization(name.c_str(), kKeshVarinSlot, kKeshVarinPersonality, nullptr);
    if (civ == nullptr) {
        return 0;
    }
    // The slot is read back from the civilization, while kKeshVarinSlot goes on serving as the
    // race number; raceSlot links the two.
    const int32_t slot = civ->GetSlot();
    civ->displayName = name;
    civ->name = name;
    civ->raceLeader = std::string(GameString("MinorRaces", "KeshVarinsLeader")).substr(0, kRaceNameLimit);
    civ->raceID = kKeshVarinSlot;
    raceSlot[kKeshVarinSlot] = slot;
    civ->civType = kKeshVarinCivType;
    civ->shortEmpireName = civ->displayName;
    civ->SetTreasury(20000);
    civ->SetIntelligence(CalcAverageIntelligence() + DrawUpTo(19));
    civ->SetShipStyle(FindShipStyle("KeshVarins Style"));
    civ->moduleStyle = 5;
    civ->baseColor = 0xFFC80000;
    civ->trimColor = 0xFF000000;
    civ->engineColor = 0xFFFFF600;

    classPlanet* home = nullptr;
    // The order of the tests matters, because GiveMapPlanetsToCivilization does the handing over:
    // the first two keep it from running without a custom map or after turn 0.
    const bool mapHome = IsCustomMap() && turn == 0 && GiveMapPlanetsToCivilization(kKeshVarinSlot, civ) > 0;
    if (mapHome) {
        // The map's planets made them a capital already.
        home = civ->capitalPlanet;
    } else {
        BuildAvailablePlanetLists(1, 1, 0);
        if (!startPlanetQueue.empty()) {
            home = IsCustomMap() ? TakeMapStartPlanet() : nullptr;
            if (home == nullptr) {
                home = TakeAvailablePlanet(0, 0, 1);
            }
        } else {
            DebugMessage("Ran out of available planets.");
            // No start planet was queued, so the lists are rebuilt with other arguments for a last
            // try, which the null check below covers if it fails.
            BuildAvailablePlanetLists(0, 0, 1);
            home = TakeAvailablePlanet(0, 0, 1);
        }
    }
    if (home != nullptr && !mapHome) {
        if (turn > 0) {
            MapViewHooks().NotifyMapViewObject(kNoticeInfoChanged, home);
        }
        SettleQueuedHomePlanet(civ, home, 1000, false);
        if (turn > 0 || midGame) {
            home->BuildInitialImprovements(0);
        }
    } else if (home == nullptr) {
        // Without a home they stay a civilization of no planets: nothing below needs one.
        DebugMessage("WARNING: The KeshVarins failed to receive a home planet");
    }

    if (civ->HasTechTree()) {
        const int32_t victory = specialTechIds[kTechnologyVictoryIndex];
        for (int32_t id = 0; id < techCount; ++id) {
            // The technology at kTechnologyVictoryIndex is left out, so this loop never completes
            // it for them; ids without a technology are skipped too.
            if (id == victory || GetTech(id, true) == nullptr) {
                continue;
            }
            if (!civ->TreeHasTech(id)) {
                civ->AddTechToTree(id);
            }
            civ->CompleteResearchOnTech(id, false, false, false);
        }
    }
    civ->RecalcAllAbilities();
    // A new game's map brings the ships it names for the KeshVarins' owner index along with them.
    if (IsCustomMap() && turn == 0) {
        if (ICustomMapRules* maps = RulesModelLink().CustomMaps()) {
            maps->LoadShips(*this, customMapName, slot, kKeshVarinSlot);
        }
    }
    for (int32_t t = 0; t < 7; ++t) {
        civ->SetTendency(t, RuntimeRand() % 10);
    }
    civ->InitPoliticalParty();
    civ->SetAssignedAbility(kAbilitySoldiering, 800);
    civ->SetAssignedAbility(kAbilityEconomics, 100);
    civ->SetAssignedAbility(kKeshVarinRangeAbility, 100);
    civ->SetAssignedAbility(kAbilityLogistics, 0);
    // The earlier recalculation ran before these four assignments; this one takes them in ahead of
    // the colony count and ship planning.
    civ->RecalcAllAbilities();
    civ->CountColonies();
    civ->RunShipPlanning();

    for (int32_t other = 0; other < kMaxCivs; ++other) {
        classCivilization* them = civs[static_cast<size_t>(other)];
        // Set in both directions, as each civilization holds its own relation to the other. The
        // strength ratings treat a relation of 0 as not known, so 1 lets both sides be rated.
        if (other != slot && them != nullptr) {
            civ->SetRelation(other, 1);
            them->SetRelation(slot, 1);
        }
    }

    if (midGame) {
        civ->ApplyTerraformingToColonies();
        // Without a capital there is no planet for the scout to orbit, so none is built.
        if (civ->capitalPlanet != nullptr) {
            if (classStarShip* scout = NewShip("Scout", slot, civ->capitalPlanet)) {
                civ->capitalPlanet->AddOrbitingShip(scout, -1);
            }
        }
    }
    return home != nullptr ? 1 : 0;
}

// A request of 0 or less makes no races, 1 to 8 is taken as an upper limit, and a larger value
// lets the galaxy's size decide.
void classGalaxy::CreateMinorRaces(int32_t requested) {
    int32_t count = requested > 8 ? MinorRacesForSize(sectorsAcross) : requested;
    // A size-based count is already drawn by now, so that random draw is spent even when minor
    // races are turned off.
    if (!minorRacesEnabled || count <= 0) {
        return;
    }
    const int32_t configs = GetMinorRaceConfigCount();
    std::vector<int32_t> order(static_cast<size_t>(std::max(configs, 0)));
    for (int32_t i = 0; i < configs; ++i) {
        order[static_cast<size_t>(i)] = i;
    }
    BuildAvailablePlanetLists(1, 0, 1);
    // At most one race per queued start planet. With 6 requested, 4 planets and 10 configurations,
    // count is 4 and the shuffle decides which four; with only 3 configurations it drops to 3 and
    // all are used in their own order.
    count = std::min(count, static_cast<int32_t>(startPlanetQueue.size()));
    if (count >= configs) {
        count = configs;
    } else {
        ShuffleWithRuntimeRand(order);
    }
    DebugMessage("Creating %lu minor races", static_cast<unsigned long>(count));

    classCivilization* human = GetCivilization(g_currentPlayer);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t index = order[static_cast<size_t>(i)];
        const CPropertyBucket* config = GetMinorRaceConfig(index);
        const std::string displayName = config != nullptr ? config->GetString("DisplayName", "") : std::string();
        // The configuration index sets the requested slot, so index 3 asks for slot 16 whatever
        // its place in the shuffled order.
        classCivilization* civ =
            CreateCivilization(displayName.c_str(), kMinorRaceFirstSlot + index, kMinorRaceCivPersonality, nullptr);
        // A failed creation uses up its pass of the loop: no other configuration takes its place,
        // so fewer than count races may result.
        if (civ == nullptr) {
            continue;
        }
        const int32_t slot = civ->GetSlot();
        if (civ->raceID >= 0 && civ->raceID < kMaxCivs) {
            raceSlot[static_cast<size_t>(civ->raceID)] = slot;
        }
        civ->SetIntelligence(CalcAverageIntelligence() + DrawUpTo(19));
        if (human != nullptr) {
            human->SetEspionageLevel(slot, 4);
        }
        classPlanet* home = civ->ChooseStartPlanet(15, 0);
        if (home == nullptr) {
            // The race lives on without a planet: no capital, star name or influence to set.
            DebugMessage("WARNING: Minor Race %s failed to receive a home planet", civ->displayName.c_str());
        } else {
            ColonizePlanet(home, slot, 100);
            home->SetOwner(slot);
            civ->capitalPlanet = home;
            home->SetHomeworld(1, 0);
            home->ChooseDefaultFiles();
            if (classStar* star = home->GetStar()) {
                star->RenameAll(civ->displayName);
            }
            home->SetBaseInfluence(30);
        }
        civ->SetTreasury(1000);
        civ->InitPoliticalParty();
        civ->SetAssignedAbility(kAbilityEconomics, 50);
        civ->SetAssignedAbility(kAbilityDiplomacy, 50);
        civ->RecalcAllAbilities();
        civ->RunShipPlanning();
    }
}
