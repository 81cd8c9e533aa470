// The civilizations of a new game: the major races of the setup with their difficulty and home
// planets, relations with the human player, the pirates, the first surfaces and the starting ships,
// made by CreateGalaxy once the random map stands.
#include "Galaxy/Galaxy.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/PropertyBucket.h"
#include "Galaxy/AscensionCrystal.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/GenerationRandom.h"
#include "Galaxy/NewGameSetup.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"
#include "Rules/CivilizationRules.h"
#include "Rules/RaceConfig.h"
#include "Rules/ScenarioRules.h"
#include "Ships/StarShip.h"

#include <algorithm>
#include <vector>

namespace {
// Turns the setup's slots into playing civilizations in passes that build on each other. The first
// pass creates the civilizations, the second gives each a home planet from its reserved star or
// from the start planet queue. Relations, pirates and planet surfaces follow. The starting ships
// come last, because they are placed beside the capital that the second pass chose.
constexpr int32_t kHomePlanetQualityAbility = 30;
constexpr int32_t kMajorCivType = 4;

// Moves the planet into the first of its star's five entries, swapping with the one there.
void MovePlanetToFirstEntry(classStar* star, const classPlanet* planet) {
    // The search starts at 1 because a planet already in entry 0 needs no swap. A planet that is
    // not found leaves the star as it was.
    for (int32_t slot = 1; slot < kStarOrbitSlots; ++slot) {
        if (star->GetPlanetId(slot) == planet->GetId()) {
            // Entry 0 is saved before it is overwritten, and the planet id and colonised id move
            // as a pair. With planet ids 4, 7, 9 and planet 9 to move, the result is 9, 7, 4.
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
} // namespace

// A setup slot that is inactive, has no race config or gets no rules is skipped, and the others go
// on. A missing human player is only logged.
void classGalaxy::CreateCivilizationsOfSetup(const NewGameSetup& setup) {
    DebugMessage("Creating Civs");
    g_currentPlayer = setup.humanSlot;
    // Collected before the reserved stars are reset below, and handed out once the homes are
    // settled.
    std::vector<int32_t> pool = CollectStartSystemBonuses();

    IRulesModelLink& link = RulesModelLink();
    IScenarioRules* scenarioRules = setup.scenario != nullptr ? link.ScenarioRules(setup.scenario) : nullptr;
    // Without a scenario this is -1, which equals no slot index, so no slot is held back.
    const int32_t keshVarinSlot = scenarioRules != nullptr ? scenarioRules->GetKeshVarinSlot() : -1;
    for (int32_t i = 0; i < kMaxMajorCivs; ++i) {
        if (i == keshVarinSlot || !setup.slotActive[static_cast<size_t>(i)]) {
            continue;
        }
        // The cut name serves both the config lookup and the creation, so the two agree on the
        // race.
        const std::string raceName = setup.slotRaceName[static_cast<size_t>(i)].substr(0, 35);
        const CPropertyBucket* config = FindRaceConfigByName(raceName.c_str());
        if (config == nullptr) {
            continue;
        }
        classCivilization* civ = CreateCivilization(raceName.c_str(), i, config->GetInt("AIPersonality", 11), nullptr);
        ICivilizationRules* rules = link.CivilizationRules(civ);
        if (rules == nullptr) {
            continue;
        }
        const int32_t slot = rules->GetSlot();
        if (i == setup.humanSlot) {
            // The slot comes from the civilization's own rules and not from i, so the current
            // player follows the slot really given.
            g_currentPlayer = slot;
        }
        if (rules->Race().raceID >= 0 && rules->Race().raceID < kMaxCivs) {
            raceSlot[static_cast<size_t>(rules->Race().raceID)] = slot;
        }
        rules->Race().civType = kMajorCivType;
        SetupCivilizationDifficulty(setup.slotDifficulty.data(), i, civ);
        // This comes after the difficulty setup, so 3000 is the last treasury value set here, and
        // before InitPoliticalParty, so the chosen party is already in the race record when that
        // runs.
        if (i == setup.humanSlot) {
            rules->SetTreasury(3000);
            rules->Race().politicalPartyID = setup.humanParty;
        }
        civ->InitPoliticalParty();
        civ->RecalcAllAbilities();
    }

    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        classCivilization* civ = civs[static_cast<size_t>(slot)];
        ICivilizationRules* rules = link.CivilizationRules(civ);
        if (rules == nullptr) {
            continue;
        }
        classStar* reserved = reservedStartStars[static_cast<size_t>(slot)];
        const CivilizationRace& race = rules->Race();
        classPlanet* home = nullptr;
        // A reserved star is asked for the planet with the homeworld's name, then for its best
        // planet, then for its first. Other civilizations take the front of the queue, which is
        // rebuilt once if it is empty. If that still yields nothing, the civilization is passed
        // over and gets no capital here.
        if (reserved != nullptr) {
            ResetStarSystem(reserved);
            home = reserved->FindPlanetByName(race.homeworld.c_str());
            if (home == nullptr) {
                home = reserved->GetBestPlanet();
            }
            if (home == nullptr) {
                home = reserved->GetPlanet(0);
            }
        } else {
            if (startPlanetQueue.empty()) {
                BuildAvailablePlanetLists(0, 0, 1);
                DebugMessage("Ran out of available planets.");
            }
            if (!startPlanetQueue.empty()) {
                home = static_cast<classPlanet*>(startPlanetQueue.front());
                // Removed from the queue so that the next civilization takes another entry.
                startPlanetQueue.pop_front();
            }
        }
        if (home == nullptr) {
            continue;
        }
        classStar* star = home->GetStar();
        home->SetType(kPlanetNormal);
        // The ability raises the upper limit of the home's quality from 10 to at most 36. A bonus
        // of 5 gives a limit of 15, so quality 22 drops to 15 and quality 7 rises to 10.
        const int32_t highest = std::min(rules->GetAbilityBonus(kHomePlanetQualityAbility) + 10, 36);
        // A negative bonus would put the limit below 10. The inner max keeps the bounds in order,
        // which std::clamp requires.
        home->SetQuality(std::clamp(home->GetQuality(), 10, std::max(highest, 10)));
        if (star != nullptr) {
            star->SetStarType(2);
            MovePlanetToFirstEntry(star, home);
        }
        ColonizePlanet(home, slot, reserved != nullptr ? 8000 : 1000);
        home->SetOwner(slot);
        civ->capitalPlanet = home;
        home->SetBaseInfluence(reserved != nullptr ? 25 : 20);
        home->SetHomeworld(1, 0);
        if (star != nullptr) {
            NameHomeSystem(star, home, race);
            CompleteStartSystemFields(star);
        }
    }

    HandOutStartSystemBonuses(pool);

    // Both checks can only raise the flag; neither clears it or stops the creation.
    if (setup.bonusPointsLeft < 0) {
        DebugError("Too many bonus racial abilities. Cheater flag being set.");
        invalidDataFlag = 1;
    }
    if (invalidDataLatch) {
        invalidDataFlag = 1;
    }
    DebugMessage("Creating Civs... Done");

    ICivilizationRules* human = link.CivilizationRules(GetCivilization(g_currentPlayer));
    if (human == nullptr) {
        DebugError("Could not get the local player in CreateGalaxy");
    }
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        ICivilizationRules* other = link.CivilizationRules(civs[static_cast<size_t>(slot)]);
        if (human == nullptr || other == nullptr || other == human) {
            continue;
        }
        const int32_t level = setup.slotRelation[static_cast<size_t>(slot)];
        // Both sides get the same level, so relations with the human start out symmetric.
        human->SetRelation(slot, level);
        other->SetRelation(g_currentPlayer, level);
    }
    zocDirty = 1;
    if (CSectorMapper* mapper = GetGlobalSectorMapper()) {
        mapper->SetZocDirty(1);
    }
    // In phase 0 IsCivsTurnPhase is true only for g_currentPlayer, so the game opens on the
    // human's turn.
    turnPhase = 0;

    // With this switch off the crystals keep their places in the array but are made inactive.
    if (victorySwitches[4] == 0) {
        for (CAscensionCrystal* crystal : crystals) {
            if (crystal != nullptr) {
                crystal->SetActive(0);
            }
        }
    }

    CreatePirates();

    if (CSectorMapper* mapper = GetGlobalSectorMapper()) {
        mapper->ClearOccupiedTiles();
    }
    // The cap keeps the loop inside the array. The homes were colonised above, so they get their
    // surfaces here too.
    for (int32_t id = 0; id < std::min(planetCount, kMaxPlanets); ++id) {
        classPlanet* planet = planets[static_cast<size_t>(id)];
        if (planet != nullptr && planet->IsActive() && planet->IsColonised()) {
            planet->BuildSurface();
        }
    }

    DebugMessage("Creating ships...");
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        classCivilization* civ = civs[static_cast<size_t>(slot)];
        if (link.CivilizationRules(civ) != nullptr && civ->capitalPlanet != nullptr) {
            CreateStartingShips(civ, civ->capitalPlanet);
        }
    }
    // CreateGalaxy first stored the setup's level here; the value calculated from the finished
    // civilizations replaces it.
    setupLevel = CalcAverageIntelligence();
    reportValue = setup.aiLevel2;
}

// Makes one ship for each row of kRows beside the capital. A design that yields no ship is skipped
// and the remaining rows are still tried.
void classGalaxy::CreateStartingShips(classCivilization* civ, classPlanet* capital) {
    ICivilizationRules* rules = RulesModelLink().CivilizationRules(civ);
    if (rules == nullptr || capital == nullptr) {
        return;
    }
    struct StartingShipRow {
        const char* design;
        const char* nameKey;
        int32_t roleCode;
        int32_t cargo;
    };
    static constexpr StartingShipRow kRows[] = {
        {"ColonyShip", "ColonyShip", 7, 100},
        {"SurveyShip", "Flagship", 6, 100},
        {"SpaceMiner", "SpaceMiner", 18, 0},
    };
    const int32_t slot = rules->GetSlot();
    for (const StartingShipRow& row : kRows) {
        classStarShip* ship = NewShip(row.design, slot, capital);
        if (ship == nullptr) {
            continue;
        }
        ship->SetActive(1);
        ship->SetName(FormatText("%s %s", rules->Race().displayName.c_str(), GameString("GalaxySetup", row.nameKey)));
        ship->SetAIAssignment(row.roleCode);
        // Direction 8 wraps to 0 in the search, so kAStarDirections[0] is tried first.
        PlaceShipNearPlanet(ship, capital, 8);
        ship->UpdateSector();
        // A cargo of 0 leaves the ship's own value untouched.
        if (row.cargo > 0) {
            ship->nCargo = row.cargo;
        }
    }
}

// Tries eight directions around the planet and moves the ship to the first free tile; a start of 6
// tries 6, 7, 0, 1 and so on. If all eight are taken the ship stays where it was. The start must
// not be negative, since the remainder would then index before the table.
void classGalaxy::PlaceShipNearPlanet(classStarShip* ship, classPlanet* planet, int32_t startDirection) {
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (ship == nullptr || planet == nullptr || mapper == nullptr) {
        return;
    }
    // The occupied marks are shared state in the mapper, so they are rebuilt right before the
    // search and cleared after it.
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
