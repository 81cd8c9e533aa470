// A finished ship leaves its colony: it is made, placed in orbit or beside the planet, and the
// order is repeated or dropped.
#include "Planets/Colony.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Rules/ShipDesignStats.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"
#include "Turn/StoryGenerator.h"
#include "Planets/PlanetsShared.h"

#include <cstring>

namespace {
// Turns a colony's finished ship order into a ship on the map or in orbit. AdvanceShipConstruction
// resolves the design, compares shipProgress with its cost, decides whether the ship may launch
// beside the planet, and only then creates it. The new ship starts inactive; getting a tile makes
// it active, and that state decides how the rest of the method closes the order. FreeTileBeside
// tests the launch tile, and SendToRallyTarget runs last, once the ship stands on the map.
constexpr int32_t kStoryNewShip = 46;
// The tile steps of the eight directions.
constexpr int32_t kStepX[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
constexpr int32_t kStepY[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
constexpr int32_t kMediumHull = 2;
// The galaxy's first-time flag of the first battleship, kept with the game's other first-time flags
// so that a saved game shows it once as well.
constexpr size_t kFirstTimeBattleship = 13;

// The tile one step from the planet in a direction, when it is on the map and free.
bool FreeTileBeside(const classPlanet* planet, int32_t direction, int32_t& x, int32_t& y) {
    // A planet without a sector mapper has no map to ask, so any tile in a valid direction counts
    // as free.
    const CSectorMapper* mapper = planet->GetSectorMapper();
    if (direction < 0 || direction > 7) {
        return false;
    }
    // Direction 0 is (-1, -1) and direction 3 is (1, 0): a planet at (10, 20) with direction 3
    // gives (11, 20). Both outputs are written even when the tile is then refused, so use them
    // only after a true answer.
    x = planet->GetTileX() + kStepX[direction];
    y = planet->GetTileY() + kStepY[direction];
    return mapper == nullptr || (mapper->IsTileInMap(x, y) && !mapper->IsTileOccupied(x, y));
}
} // namespace

// A ship launched beside the planet heads for the colony's rally target on its own; a target out
// of the ship's range leaves it waiting beside the planet.
void classColony::SendToRallyTarget(classStarShip* ship) {
    // rallyTarget is read without a null check, so the caller must test it first, as
    // AdvanceShipConstruction does.
    if (!ship->SetDestination(rallyTarget->GetPosition(), true)) {
        return;
    }
    ship->pTargetRallyPoint = rallyTarget;
    ship->bAutoPilot = 1;
    ship->PlotPathToDestination();
    ship->IsHidden(g_currentPlayer);
    MapViewHooks().NotifyMapViewObject(kNoticeInfoChanged, ship);
}

// Answers the new ship only when it ended neither active nor leaving the planet. A ship launched
// onto the map gives null just like an unfinished order, so null does not mean that nothing was
// built.
classStarShip* classColony::AdvanceShipConstruction() {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || planet == nullptr || (shipDesignName[0] == '\0' && purchasedDesignName[0] == '\0')) {
        return nullptr;
    }
    // A purchased design goes before the one under construction.
    const char* wanted = purchasedDesignName[0] != '\0' ? purchasedDesignName : shipDesignName;
    classShipTypes* design = FindShipTypeInList(galaxy->shipTypes, wanted, true, 0, false);
    if (design == nullptr) {
        design = FindBuildDesign();
    }
    // The zero test keeps a design that costs nothing from being finished without any progress.
    // With a cost of 100, progress 99 waits and 100 goes on.
    if (design == nullptr || shipProgress < design->currentStats.cost || shipProgress == 0) {
        return nullptr;
    }
    int32_t launch = 0;
    if (IsHumanPlayer(owner)) {
        // A human player's rally target forces a launch unless rally points use auto-launch;
        // otherwise CanLaunchWithoutSlot decides. Other owners launch by launchBesidePlanet, or
        // when a rally target is set.
        launch = rallyTarget != nullptr && !galaxy->rallyPointsUseAutoLaunch ? 1 : CanLaunchWithoutSlot(design);
    } else {
        launch = launchBesidePlanet != 0 ? launchBesidePlanet : (rallyTarget != nullptr ? 1 : 0);
    }
    // wanted may point into purchasedDesignName, so it must not be read after this; the design has
    // already been found by now.
    shipPurchased = 0;
    std::memset(purchasedDesignName, 0, sizeof purchasedDesignName);
    // With no orbit slot and no launch the order is dropped, but shipProgress is kept, since it is
    // reset only once a ship exists.
    if (planet->CountFreeOrbitSlots() == 0 && launch == 0) {
        std::memset(shipDesignName, 0, sizeof shipDesignName);
        return nullptr;
    }

    classStarShip* ship = galaxy->CreateShip(design, owner, planet);
    if (ship == nullptr) {
        return nullptr;
    }
    // The colony holds the ship here while it is being placed, and lets go below once it is on the
    // map or in orbit.
    launchedShip = ship;
    ship->SetSectorMapper(planet->GetSectorMapper());
    ship->SetPosition(planet->GetPosition());
    ship->UpdateSector();
    ship->SetActive(0);
    ship->bCommissioned = 1;
    ship->SetMovesLeft(ship->CalcTotalMoves());
    if (IsHumanPlayer(owner)) {
        InterfaceHooks().UpdateShipInPlanetShipList(ship, true);
    }
    // Surplus progress is not carried over: 130 on a design of cost 100 loses 30.
    shipProgress = 0;
    shipCost = 0;
    ship->pHomeColony = this;
    // The colony's starship quality raises the new ship's weapons.
    ship->nAttackPercentBonus = GetStarshipQualityBonus();
    if (classCivilization* civ = GetOwnerCivilization()) {
        civ->PostBuildComplete(planet, ship, nullptr, nullptr, nullptr);
    }

    if (galaxy->campaign == nullptr && galaxy->firstTimeEvents[kFirstTimeBattleship] == 0 && IsHumanPlayer(owner) &&
        (ship->nAbilities & ShipAbility::Attack) != 0 && design->GetHullSizeClass() == kMediumHull) {
        std::string text;
        FormatString(text, GameString("EventScreen", "FirstBattleship"), ship->GetName());
        PopupHooks().QueueMiniEventMessage("mini_BattleshipBuilt", text);
        galaxy->firstTimeEvents[kFirstTimeBattleship] = 1;
    }
    MapViewHooks().NotifyMapViewObject(kNoticeRebuild, ship);
    MapViewHooks().NotifyMapViewObject(kNoticeHide, ship);

    if (launch != 0) {
        ship->bLeavingPlanet = 1;
        // The launch goes one tile towards the rally target, or out by the planet's own orbit
        // exit.
        const int32_t direction = rallyTarget != nullptr
                                      ? planet->GetDirectionToTile(rallyTarget->GetTileX(), rallyTarget->GetTileY())
                                      : planet->GetOrbitExitValue();
        int32_t x = 0;
        int32_t y = 0;
        if (FreeTileBeside(planet, direction, x, y)) {
            ship->SetActive(1);
            ship->MoveToTile(x, y);
        } else {
            // The wanted tile is taken or off the map, so the leaving mark is withdrawn and the
            // ship goes to orbit instead.
            ship->bLeavingPlanet = 0;
            if (planet->AddOrbitingShip(ship, -1) != 0) {
                ship->SetActive(1);
                ship->MoveToTile(planet->GetTileX() + kStepX[0], planet->GetTileY() + kStepY[0]);
            }
        }
        if (ship->IsActive()) {
            ship->UpdateSector();
            MapViewHooks().NotifyMapViewObject(ship->IsHidden(g_currentPlayer) ? kNoticeHide : kNoticeShow, ship);
        }
        if ((design->currentStats.abilityFlags & (ShipAbility::Colonize | ShipAbility::Troops)) != 0) {
            // A quarter of the population boards, rounded down and capped by the design's
            // capacity: population 10 with capacity 5 sends 2. The colony loses the same number.
            const int32_t carried =
                std::min(design->currentStats.carryingCapacity, static_cast<int32_t>(population / 4));
            planet->ReducePopulation(carried, -1);
            ship->nCargo = carried;
        }
    } else {
        PlaceLaunchedShipInOrbit();
    }
    if (ship->IsActive()) {
        ship->bLeavingPlanet = 0;
        ship->nTargetId = -1;
        // The move is queued only while the owner's turn phase runs.
        if (galaxy->IsCivsTurnPhase(owner)) {
            galaxy->QueueShipMove(ship);
        }
    }
    ship->nOrderMode = buildOrderMode;
    if (ship->bLeavingPlanet || ship->IsActive()) {
        // The order repeats only for a human player with the auto-build setting and a free orbit
        // slot; otherwise it is cleared. The name is passed as a copy because the call may rewrite
        // the field it came from.
        if (IsHumanPlayer(owner) && GameFolders().AutoBuildShips() && planet->CountFreeOrbitSlots() > 0) {
            BuildShipByName(std::string(shipDesignName).c_str(), 0);
        } else {
            std::memset(shipDesignName, 0, sizeof shipDesignName);
        }
        if (ship->IsActive() && rallyTarget != nullptr) {
            SendToRallyTarget(ship);
        }
        if (galaxy->storyGenerator != nullptr) {
            auto* event = new CStoryEvent(kStoryNewShip, galaxy->turn, ship->GetTileX(), ship->GetTileY());
            event->AddPlayer(owner, -1);
            event->AddText(ship->GetName(), -1);
            galaxy->storyGenerator->AddEvent(event);
        }
        launchedShip = nullptr;
        lastBuiltKind = LastBuilt::BuildName;
        lastBuiltDesignName.clear();
        return nullptr;
    }
    // The ship is not on the map here, so this path queues no move, sends nothing to the rally
    // target and records no story event.
    lastBuiltKind = LastBuilt::BuildName;
    lastBuiltDesignName.clear();
    // Placed in orbit: the colony no longer holds it (see PlaceLaunchedShipInOrbit).
    if (ship->pOrbitPlanet != nullptr) {
        launchedShip = nullptr;
    }
    return ship;
}
