// The civilizations of a new game: the major races of the setup with their difficulty and home
// planets, relations with the human player, the pirates, the first surfaces and the starting ships,
// made by CreateGalaxy once the random map stands.
#include "Galaxy/Galaxy.h"

#include "Civs/Civilization.h"
#include "Core/FileVersions.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "Foundation/PropertyBucket.h"
#include "Galaxy/AscensionCrystal.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/GalaxyModule.h"
#include "Galaxy/GenerationRandom.h"
#include "Galaxy/NewGameSetup.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"
#include "Platform/Os/Paths.h"
#include "Rules/CivilizationRules.h"
#include "Rules/CustomStarSystems.h"
#include "Rules/RaceConfig.h"
#include "Rules/ScenarioRules.h"
#include "Rules/ShipTypes.h"
#include "Rules/RaceDefinition.h"
#include "Rules/Tech.h"
#include "Ships/StarShip.h"
#include "Turn/TurnEventLog.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>
#include "Rules/CustomMapRules.h"

namespace {

constexpr int32_t kMapPlanetPopulation = 1000;

// Race texts (names of the home planet and star) keep at most this many characters.
constexpr size_t kRaceTextLength = 31;
constexpr int32_t kHomePlanetQualityAbility = 30;
constexpr int32_t kMajorCivType = 4;
// The human's starting split of spending between military, social and research production: all
// military until the player moves it.
constexpr uint32_t kStartMilitaryShare = 100;
constexpr uint32_t kStartSocialShare = 0;
constexpr uint32_t kStartResearchShare = 0;
// The scenario's race slot that brings the KeshVarins into a new game.
constexpr int32_t kScenarioKeshVarinSlot = 13;

// Moves the planet into the first of its star's five entries, swapping with the one there.
void MovePlanetToFirstEntry(classStar* star, const classPlanet* planet) {
    for (int32_t slot = 1; slot < kStarOrbitSlots; ++slot) {
        if (star->GetPlanetId(slot) == planet->GetId()) {
            const int32_t firstId = star->GetPlanetId(0);
            const int32_t firstColonised = star->GetColonisedId(0);
            star->SetPlanetId(0, planet->GetId());
            star->SetColonisedId(0, star->GetColonisedId(slot));
            star->SetPlanetId(slot, firstId);
            star->SetColonisedId(slot, firstColonised);
            return;
        }
    }
}

// A home planet's names: the star takes the home star name (or the home planet name when the race
// has no star name), the planet the home planet name where it differs.
void NameHomeSystem(classStar* star, classPlanet* planet, const CivilizationRace& race) {
    if (race.homestar.empty()) {
        if (!race.homeworld.empty()) {
            star->RenameAll(race.homeworld);
        }
        return;
    }
    if (star->GetName() != race.homestar) {
        star->RenameAll(race.homestar);
    }
    if (!race.homeworld.empty() && race.homeworld != race.homestar && planet->GetName() != race.homeworld) {
        planet->SetNameAndBase(race.homeworld);
    }
}
// A name the system gives one of its planets.
bool IsPlanetNameOfSystem(const CCustomStarSystem& system, const std::string& name) {
    for (int32_t i = 0; i < system.GetPlanetCount(); ++i) {
        const CCustomPlanet* planet = system.GetPlanet(i);
        if (planet->name == name || planet->displayName == name) {
            return true;
        }
    }
    return false;
}

// A custom map's home star on a predefined star system: the system named like the star (its name
// in the map), else the first holding a planet named like one at the star's five places.
const CCustomStarSystem* FindMapHomeStarSystem(const classStar& star) {
    if (const CCustomStarSystem* system = FindCustomStarSystem(star.GetUniqueKey())) {
        return system;
    }
    for (int32_t place = 0; place < kStarOrbitSlots; ++place) {
        const classPlanet* planet = star.GetPlanet(place);
        if (planet == nullptr) {
            continue;
        }
        if (const CCustomStarSystem* system = FindCustomStarSystemOfPlanet(planet->GetName())) {
            return system;
        }
    }
    return nullptr;
}

// Builds the planets' surfaces on a few threads at once. Each surface draws from its own
// generator seeded by its planet and holds its planet's surface lock, so the surfaces come out
// the same whatever thread builds them; nothing else changes while they are built.
void BuildSurfacesTogether(const std::vector<classPlanet*>& planets) {
    const size_t helpers = std::min<size_t>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u), planets.size());
    std::atomic<size_t> next{0};
    const auto work = [&planets, &next] {
        for (size_t i = next++; i < planets.size(); i = next++) {
            planets[i]->BuildSurface();
        }
    };
    std::vector<std::thread> threads;
    for (size_t i = 1; i < helpers; ++i) {
        threads.emplace_back(work);
    }
    work();
    for (std::thread& thread : threads) {
        thread.join();
    }
}
} // namespace

void classGalaxy::CreateCivilizationsOfSetup(const NewGameSetup& setup) {
    DebugMessage("Creating Civs");
    g_currentPlayer = setup.humanSlot;
    std::vector<int32_t> pool = CollectStartSystemBonuses();

    IRulesModelLink& link = RulesModelLink();
    IScenarioRules* scenarioRules = setup.scenario != nullptr ? link.ScenarioRules(setup.scenario) : nullptr;
    const int32_t keshVarinSlot = scenarioRules != nullptr ? scenarioRules->GetKeshVarinSlot() : -1;
    // Each slot's race configuration "RaceID" (-1 when it gives none): it picks a predefined home
    // system.
    std::array<int32_t, kMaxMajorCivs> configRaceIds;
    configRaceIds.fill(-1);
    for (int32_t i = 0; i < kMaxMajorCivs; ++i) {
        if (i == keshVarinSlot || !setup.slotActive[static_cast<size_t>(i)]) {
            continue;
        }
        const std::string shownName = setup.slotRaceName[static_cast<size_t>(i)].substr(0, 35);
        // The race page and the quick start name the player's race by its display name, the
        // opponents page by its internal name; a race whose two names differ is found by either,
        // and made under its internal name (which finds its definition again).
        const CPropertyBucket* config = FindRaceConfigByName(shownName.c_str());
        if (config == nullptr) {
            config = FindRaceConfigByDisplayName(shownName.c_str());
        }
        if (config == nullptr) {
            continue;
        }
        const std::string raceName = config->GetString("Name", shownName.c_str());
        configRaceIds[static_cast<size_t>(i)] = config->GetInt("RaceID", -1);
        classCivilization* civ = CreateCivilization(raceName.c_str(), i, config->GetInt("AIPersonality", 11), nullptr);
        ICivilizationRules* rules = link.CivilizationRules(civ);
        if (rules == nullptr) {
            continue;
        }
        const int32_t slot = rules->GetSlot();
        if (i == setup.humanSlot) {
            g_currentPlayer = slot;
        }
        if (rules->Race().raceID >= 0 && rules->Race().raceID < kMaxCivs) {
            raceSlot[static_cast<size_t>(rules->Race().raceID)] = slot;
        }
        rules->Race().civType = kMajorCivType;
        SetupCivilizationDifficulty(setup.slotDifficulty.data(), i, civ);
        if (i == setup.humanSlot) {
            rules->SetTreasury(3000);
            rules->Race().politicalPartyID = setup.humanParty;
        }
        civ->InitPoliticalParty();
        civ->RecalcAllAbilities();
    }

    const bool customMap = setup.galaxySize >= kFirstCustomMapSize;
    std::array<int32_t, kMaxMajorCivs> mapOwners;
    mapOwners.fill(-1);
    if (customMap) {
        mapOwners = MatchMapOwners();
    }
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        classCivilization* civ = civs[static_cast<size_t>(slot)];
        ICivilizationRules* rules = link.CivilizationRules(civ);
        if (rules == nullptr) {
            continue;
        }
        if (classStar* reserved = reservedStartStars[static_cast<size_t>(slot)]; reserved != nullptr && !customMap) {
            SettleReservedHomePlanet(civ, reserved, configRaceIds[static_cast<size_t>(slot)]);
            continue;
        }
        classPlanet* home = nullptr;
        if (customMap) {
            // The map's homeworld of this owner on a predefined star system: its star takes that
            // system's planets and names before the map's planets are handed out.
            const int32_t owner = mapOwners[static_cast<size_t>(slot)];
            classStar* homeStar =
                owner >= 0 && owner < kMaxMajorCivs ? reservedStartStars[static_cast<size_t>(owner)] : nullptr;
            if (homeStar != nullptr) {
                if (const CCustomStarSystem* system = FindMapHomeStarSystem(*homeStar)) {
                    ApplyCustomStarSystem(homeStar, system);
                }
            }
            // A race the map gives planets plays them; with the map keeping its planets nobody
            // gets another.
            if (GiveMapPlanetsToCivilization(mapOwners[static_cast<size_t>(slot)], civ) > 0 || mapKeepsPlayerPlanets) {
                continue;
            }
            home = TakeMapStartPlanet();
        }
        if (home == nullptr && startPlanetQueue.empty()) {
            BuildAvailablePlanetLists(0, 0, 1);
            DebugMessage("Ran out of available planets.");
            home = civ->ChooseStartPlanet(10, 0);
        } else if (home == nullptr) {
            home = static_cast<classPlanet*>(startPlanetQueue.front());
            startPlanetQueue.pop_front();
        }
        // A race whose search finds nothing keeps no home, capital or starting ships.
        if (home != nullptr) {
            SettleQueuedHomePlanet(civ, home, 1000, !customMap);
        }
    }

    HandOutStartSystemBonuses(pool);

    if (mapGivesKeshVarinPlanets || (scenarioRules != nullptr && scenarioRules->IsRaceActive(kScenarioKeshVarinSlot))) {
        CreateKeshVarins(0, 0);
    }
    if (customMap) {
        ReleaseUnplayedMapPlanets();
    }

    if (setup.bonusPointsLeft < 0) {
        DebugError("Too many bonus racial abilities. Cheater flag being set.");
        invalidDataFlag = 1;
    }
    if (invalidDataLatch) {
        invalidDataFlag = 1;
    }
    DebugMessage("Creating Civs... Done");

    classCivilization* humanCiv = GetCivilization(g_currentPlayer);
    ICivilizationRules* human = link.CivilizationRules(humanCiv);
    if (human == nullptr) {
        DebugError("Could not get the local player in CreateGalaxy");
    } else {
        humanCiv->SetSpendingShares(kStartMilitaryShare, kStartSocialShare, kStartResearchShare);
    }
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        ICivilizationRules* other = link.CivilizationRules(civs[static_cast<size_t>(slot)]);
        if (human == nullptr || other == nullptr || other == human) {
            continue;
        }
        const int32_t level = setup.slotRelation[static_cast<size_t>(slot)];
        human->SetRelation(slot, level);
        other->SetRelation(g_currentPlayer, level);
    }
    UpdateGeneratedTerritory();
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        classCivilization* civ = civs[static_cast<size_t>(slot)];
        if (link.CivilizationRules(civ) != nullptr && link.CivilizationRules(civ) != human) {
            civ->CountColonies();
            civ->RunShipPlanning();
        }
    }
    turnPhase = 0;
    techIdList = NewTechIdList();

    ApplySetupScenario(setup);

    if (victorySwitches[4] == 0) {
        CSectorMapper* mapper = GetGlobalSectorMapper();
        for (CAscensionCrystal* crystal : crystals) {
            if (crystal != nullptr) {
                crystal->SetActive(0);
                if (mapper != nullptr) {
                    mapper->RemoveCrystal(crystal);
                }
            }
        }
    }

    CreatePirates();
    CreateMinorRaces(setup.minorRaces);

    if (CSectorMapper* mapper = GetGlobalSectorMapper()) {
        mapper->ClearOccupiedTiles();
    }
    // Colonies placed their first improvements when they were settled; the colonised planets get
    // their surfaces now, the rest from the surface thread later. (Planets merely in sight wait
    // too: no fog pass has run yet, and their stale fog marks would count nearly every planet.)
    std::vector<classPlanet*> surfaces;
    for (int32_t id = 0; id < std::min(planetCount, kMaxPlanets); ++id) {
        classPlanet* planet = planets[static_cast<size_t>(id)];
        if (planet != nullptr && planet->IsActive() && planet->IsColonised() && !planet->IsSurfaceGenerated()) {
            surfaces.push_back(planet);
        }
    }
    BuildSurfacesTogether(surfaces);

    DebugMessage("Creating ships...");
    if (customMap) {
        CreateCustomMapShips(setup.customMapPath, mapOwners);
    }
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        classCivilization* civ = civs[static_cast<size_t>(slot)];
        if (!customMap && link.CivilizationRules(civ) != nullptr && civ->capitalPlanet != nullptr) {
            CreateStartingShips(civ, civ->capitalPlanet);
        }
    }
    setupLevel = CalcAverageIntelligence();
    reportValue = setup.aiLevel2;
    if (turnEventLog != nullptr) {
        turnEventLog->Clear(1);
        delete turnEventLog;
        turnEventLog = nullptr;
    }
    UpdateGeneratedTerritory();
}

void classGalaxy::UpdateGeneratedTerritory() {
    zocDirty = 1;
    if (CSectorMapper* mapper = GetGlobalSectorMapper()) {
        mapper->UpdateZoc(this);
        mapper->SetDistanceDirty(1, -1);
        mapper->RebuildDistance(-1);
    }
}

void classGalaxy::ApplySetupScenario(const NewGameSetup& setup) {
    if (!setup.scenarioPath.empty()) {
        // The path is the game's own (backslashes, any case): the resolver finds the file.
        if (os::FileExists(setup.scenarioPath)) {
            ApplyScenarioToGalaxy(setup.scenarioPath.c_str(), setup.scenario);
        }
    }
    if (scenario == nullptr && setup.scenario != nullptr) {
        RulesModelLink().HoldScenario(setup.scenario);
        scenario = setup.scenario;
    }
    IScenarioRules* rules = scenario != nullptr ? RulesModelLink().ScenarioRules(scenario) : nullptr;
    if (rules != nullptr && std::strcmp(rules->GetBaseName(), "Spies") == 0) {
        if (classCivilization* civ = GetCivilizationByRace(0)) {
            civ->AddEspionageAgents(3, true);
        }
    }
}

void classGalaxy::SettleReservedHomePlanet(classCivilization* civ, classStar* star, int32_t configRaceId) {
    ICivilizationRules* rules = RulesModelLink().CivilizationRules(civ);
    if (rules == nullptr || star == nullptr) {
        return;
    }
    const CivilizationRace& race = rules->Race();
    // The race's predefined home system, else plain planets and the star's own name.
    ApplyCustomStarSystem(star, FindHomeStarSystem(race.homestar, race.homeworld, configRaceId));
    classPlanet* home = star->FindPlanetByName(race.homeworld.c_str());
    if (home == nullptr) {
        home = star->GetBestPlanet();
    }
    if (home == nullptr) {
        home = star->GetPlanet(0);
    }
    if (home == nullptr) {
        return;
    }
    const int32_t slot = rules->GetSlot();
    home->SetType(kPlanetNormal);
    // A reserved home is only raised to 10; its home-planet ability does not cap it.
    if (home->GetQuality() < 10) {
        home->SetQuality(10);
    }
    star->SetStarType(2);
    ColonizePlanet(home, slot, race.civType == kMajorCivType ? 8000 : 4000);
    civ->capitalPlanet = home;
    MovePlanetToFirstEntry(star, home);
    if (race.civType == kMajorCivType) {
        // The planets a predefined system named keep their names when the star takes the race's.
        std::vector<std::pair<classPlanet*, std::string>> definedNames;
        if (const CCustomStarSystem* system = FindCustomStarSystem(star->GetCustomSystemName())) {
            for (int32_t place = 0; place < kStarOrbitSlots; ++place) {
                classPlanet* planet = star->GetPlanet(place);
                if (planet != nullptr && planet != home && planet->IsCustomPlanet() &&
                    IsPlanetNameOfSystem(*system, planet->GetName())) {
                    definedNames.emplace_back(planet, planet->GetName());
                }
            }
        }
        NameHomeSystem(star, home, race);
        for (const auto& [planet, name] : definedNames) {
            planet->SetNameAndBase(name);
        }
    }
    home->SetOwner(slot);
    home->SetBaseInfluence(25);
    home->SetHomeworld(1, 0);
    CompleteStartSystemFields(star);
}

void classGalaxy::SettleQueuedHomePlanet(classCivilization* civ, classPlanet* home, int32_t population,
                                         bool addFields) {
    ICivilizationRules* rules = RulesModelLink().CivilizationRules(civ);
    if (rules == nullptr || home == nullptr) {
        return;
    }
    const int32_t slot = rules->GetSlot();
    classStar* star = home->GetStar();
    home->SetType(kPlanetNormal);
    const int32_t highest = std::min(rules->GetAbilityBonus(kHomePlanetQualityAbility) + 10, 36);
    home->SetQuality(std::clamp(home->GetQuality(), 10, std::max(highest, 10)));
    if (star != nullptr) {
        star->SetStarType(2);
    }
    ColonizePlanet(home, slot, population);
    civ->capitalPlanet = home;
    home->SetOwner(slot);
    home->SetBaseInfluence(20);
    home->SetHomeworld(1, 0);
    if (star != nullptr) {
        if (addFields) {
            CompleteStartSystemFields(star);
        }
        MovePlanetToFirstEntry(star, home);
        NameHomeSystem(star, home, rules->Race());
    }
}

namespace {
// The first shown design of the galaxy's list named exactly so; null when none.
classShipTypes* FirstShownDesignNamed(QVLinkedList* designs, const char* name) {
    for (QVLinkedList* node = designs; node != nullptr; node = node->GetNext()) {
        auto* design = static_cast<classShipTypes*>(node);
        if (design->hidden == 0 && design->name == name) {
            return design;
        }
    }
    return nullptr;
}

// A computer player's starting design in its own ship style: the shared design when the style
// gives its model, else a copy with the style's model, auto-designed, owned by the civilization
// and named "<design>_<civilization>", added to the galaxy's designs. Null when the copy cannot be
// made (the shared design is used then).
classShipTypes* StyledStartingDesign(classGalaxy& galaxy, classCivilization& civ, classShipTypes& shared,
                                     int32_t styleRole, const std::string& civName) {
    std::string model;
    civ.ApplyShipStyleName(model, styleRole, 0);
    if (model == shared.model) {
        return &shared;
    }
    // The copy is read back from the design's saved image (past its 4-byte length).
    MemBuffer image(&GetMemPool(MemPool::UIGame));
    const int32_t length = shared.Save(image);
    auto* copy = new classShipTypes;
    uint32_t used = 0;
    if (length <= 0 || image.GetSize() < 4 ||
        !copy->Load(image.GetDataPointer() + 4, image.GetSize() - 4, &used, GetSaveVersion())) {
        delete copy;
        return nullptr;
    }
    copy->model = model;
    copy->SetAutoDesigned(1);
    copy->ownerKey = static_cast<int32_t>(civ.GetNameHash());
    copy->name = shared.name + "_" + civName;
    copy->designId = -1;
    galaxy.AddShipType(copy);
    return copy;
}
} // namespace

void classGalaxy::CreateStartingShips(classCivilization* civ, classPlanet* capital) {
    ICivilizationRules* rules = RulesModelLink().CivilizationRules(civ);
    if (rules == nullptr || capital == nullptr) {
        return;
    }
    struct StartingShipRow {
        const char* design;
        int32_t styleRole;
        const char* nameKey;
        int32_t roleCode;
        int32_t cargo;
    };
    static constexpr StartingShipRow kRows[] = {
        {"ColonyShip", 0, "ColonyShip", 7, 100},
        {"SurveyShip", 24, "Flagship", 6, 100},
        {"SpaceMiner", 23, "SpaceMiner", 18, 0},
    };
    const int32_t slot = rules->GetSlot();
    const std::string& civName = rules->Race().displayName;
    for (const StartingShipRow& row : kRows) {
        classStarShip* ship = nullptr;
        classShipTypes* shared = slot != g_currentPlayer ? FirstShownDesignNamed(shipTypes, row.design) : nullptr;
        classShipTypes* styled =
            shared != nullptr ? StyledStartingDesign(*this, *civ, *shared, row.styleRole, civName) : nullptr;
        if (styled != nullptr && styled != shared) {
            ship = CreateShip(styled, slot, capital);
        } else {
            ship = NewShip(row.design, slot, capital);
        }
        if (ship == nullptr) {
            continue;
        }
        ship->SetActive(1);
        ship->SetName(FormatText("%s %s", civName.c_str(), GameString("GalaxySetup", row.nameKey)));
        // The row gives the computer players' role; the mission pass derives the assignment.
        ship->nRole = row.roleCode;
        PlaceShipNearPlanet(ship, capital, 8);
        ship->UpdateSector();
        if (row.cargo > 0) {
            ship->nCargo = row.cargo;
        }
    }
}

void classGalaxy::PlaceShipNearPlanet(classStarShip* ship, classPlanet* planet, int32_t startDirection) {
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (ship == nullptr || planet == nullptr || mapper == nullptr) {
        return;
    }
    mapper->RebuildOccupiedTiles(planet->GetSectorKey(), 0, -1);
    for (int32_t k = 0; k < 8; ++k) {
        const AStarDirection& direction = kAStarDirections[(k + startDirection) % 8];
        const int32_t column = planet->GetTileX() + direction.columnStep;
        const int32_t row = planet->GetTileY() + direction.rowStep;
        if (!mapper->IsTileOccupied(column, row)) {
            ship->MoveToTile(column, row);
            break;
        }
    }
    mapper->ClearOccupiedTiles();
}

int32_t classGalaxy::GiveMapPlanetsToCivilization(int32_t ownerIndex, classCivilization* civ) {
    ICivilizationRules* rules = RulesModelLink().CivilizationRules(civ);
    if (rules == nullptr || ownerIndex < 0) {
        return 0;
    }
    const int32_t slot = rules->GetSlot();
    int32_t given = 0;
    for (size_t id = 0; id < mapPlanetOwners.size(); ++id) {
        classPlanet* planet = planets[id];
        if (mapPlanetOwners[id] != ownerIndex || planet == nullptr || planet->IsColonised()) {
            continue;
        }
        // The map's homeworld mark belongs to the owner index; it passes to the civilization.
        const bool homeworld = planet->GetHomeworldFlag() != 0;
        ColonizePlanet(planet, slot, kMapPlanetPopulation);
        planet->SetOwner(slot);
        ++given;
        if (homeworld) {
            planet->SetHomeworld(1, 0);
            if (civ->capitalPlanet == nullptr) {
                civ->capitalPlanet = planet;
                rules->Race().homeworld = planet->GetName().substr(0, kRaceTextLength);
            }
        }
    }
    // A civilization whose map planets have no homeworld takes its first as the capital.
    if (civ->capitalPlanet == nullptr && given > 0) {
        for (size_t id = 0; id < mapPlanetOwners.size(); ++id) {
            if (mapPlanetOwners[id] == ownerIndex && planets[id] != nullptr && planets[id]->GetOwner() == slot) {
                civ->capitalPlanet = planets[id];
                planets[id]->SetHomeworld(1, 0);
                rules->Race().homeworld = planets[id]->GetName().substr(0, kRaceTextLength);
                break;
            }
        }
    }
    return given;
}
