// Ships a war moves or brings: the dominator's squadron at the start of a war and the ships that
// leave another civilization's zone when the council's neutral ground holds.
#include "Civs/Civilization.h"

#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Galaxy/CouncilLaws.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Rules/ShipTypes.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"

#include <cmath>
#include <vector>

namespace {

// Moves a civilization's ships out of another's zone, and creates a squadron of SolarWing ships
// beside one of its planets. The move works in two passes, first choosing the ships and then
// finding each a free tile. The squadron is sized from the civilization's might, built ship by
// ship on one tile, then packed into fleets as far as logistics allow. Its creation is limited by
// solarWingTurn, which holds the turn of the last completed squadron.
constexpr int32_t kDominatorShipRole = 2;
constexpr int32_t kDominatorAssignment = 3;
constexpr int32_t kWarshipFlags = kShipAbilityAttack | kShipAbilityTroops | kShipAbilitySpore;

// Shows a new ship or fleet on the map: made, then hidden or shown to the current player.
void AnnounceSquadronObject(classStarShip* ship) {
    MapViewHooks().NotifyMapViewObject(kNoticeRebuild, ship);
    MapViewHooks().NotifyMapViewObject(ship->IsHidden(g_currentPlayer) ? kNoticeHide : kNoticeShow, ship);
}

} // namespace

// Returns how many ships were really moved, which can be fewer than were found in the zone.
// Civilizations that are not major, and a negative slot, give 0.
int32_t classCivilization::MoveShipsOffNeutralGround(int32_t other, bool warshipsOnly) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || civType != kCivTypeMajor || other < 0) {
        return 0;
    }
    // The ships are gathered first: moving one refiles it in the sector map.
    std::vector<classStarShip*> moving;
    for (classStarShip* ship = galaxy->GetFirstShip(); ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        if (ship->GetOwner() != slotIndex || ship->IsDestroyed() || ship->IsOnTradeRoute() ||
            ship->GetOrbitObject() != nullptr) {
            continue;
        }
        // A mobile starbase passes both tests below: it is not held back as a starbase, and it
        // counts as a warship even with none of the warship flags.
        const bool mobileStarbase = ship->IsMobileStarbase(false);
        if (ship->IsStarbase() && !mobileStarbase) {
            continue;
        }
        if (warshipsOnly && (ship->nAbilities & kWarshipFlags) == 0 && !mobileStarbase) {
            continue;
        }
        if (galaxy->GetZocOwner(ship->GetTileX(), ship->GetTileY()) == other) {
            moving.push_back(ship);
        }
    }
    int32_t moved = 0;
    for (classStarShip* ship : moving) {
        // A column of -1 means no tile was found; the ship then stays where it is and is not
        // counted.
        const PathTile tile = galaxy->FindFreeTileNear(ship->GetTileX(), ship->GetTileY(), other);
        if (tile.column == -1) {
            continue;
        }
        ship->MoveToTile(tile.column, tile.row);
        ship->UpdateSector();
        ship->UpdateSensorCoverage(0);
        ++moved;
    }
    return moved;
}

void classCivilization::CreateDominatorSquadron(int32_t /*other*/) {
    classGalaxy* galaxy = GetGalaxy();
    // A second call in the turn of a completed squadron does nothing.
    if (galaxy == nullptr || solarWingTurn == galaxy->turn) {
        return;
    }
    const uint32_t might = CalcDominatorMight();
    classPlanet* place = capitalPlanet != nullptr ? capitalPlanet : GetRandomColonyPlanet();
    const classShipTypes* design = galaxy->FindShipType("SolarWing", 1, 0);
    if (place == nullptr || design == nullptr) {
        return;
    }
    const int32_t count = DominatorSquadronSize(might, *design);
    if (count <= 0) {
        return;
    }
    Vec3 step{};
    GetDirectionVector(step, place->GetOrbitExitValue());
    // The planet's tile is shifted by the exit direction and the fraction cut off: 10 + 0.7 gives
    // column 10, 10 - 0.7 gives 9.
    const auto column = static_cast<int32_t>(static_cast<float>(place->GetTileX()) + step.x);
    const auto row = static_cast<int32_t>(static_cast<float>(place->GetTileY()) + step.y);
    // Fleets are placed by map position, not by tile: column 12 becomes x 1250, halfway between
    // 1200 and 1300.
    const Vec3 point{static_cast<float>(column * 100 + 50), static_cast<float>(row * 100 + 50), place->GetPosition().z};

    const std::string name = GameString("Abilities", "SuperDominatorShip");
    std::vector<classStarShip*> made;
    for (int32_t i = 0; i < count; ++i) {
        classStarShip* ship = galaxy->CreateShip(design, slotIndex, nullptr);
        if (ship == nullptr) {
            return;
        }
        if (ship->pShipType == nullptr) {
            ship->Destroy(0);
            return;
        }
        ship->SetActive(1);
        ship->SetName(name);
        ship->bCommissioned = 1;
        ship->MoveToTile(column, row);
        ship->UpdateSector();
        ship->nRole = kDominatorShipRole;
        ship->SetAIAssignment(kDominatorAssignment);
        if (slotIndex == g_currentPlayer) {
            InterfaceHooks().UpdateShipInPlanetShipList(ship, false);
        }
        AnnounceSquadronObject(ship);
        made.push_back(ship);
    }

    const int32_t logistics = GetAbilityBonus(kAbilityLogistics);
    // A lone ship, or a civilization without logistics, gets no fleet, and the ships stay single.
    if (count > 1 && logistics > 0) {
        // Every ship shares one design, so the last one's logistics stand for all. Five ships of 3
        // against a limit of 10 give 1.5, rounded up to 2 fleets; the division is done in doubles
        // to keep that fraction.
        const int32_t fleets = static_cast<int32_t>(
            std::ceil(static_cast<double>(count) * made.back()->GetLogistics() / static_cast<double>(logistics)));
        size_t next = 0;
        for (int32_t f = 0; f < fleets && next < made.size(); ++f) {
            CFleet* fleet = galaxy->CreateFleet(point, slotIndex, -1);
            if (fleet == nullptr) {
                continue;
            }
            // A refused ship ends this fleet but keeps its place in the list, so the next fleet
            // starts with it. Ships still left after the last fleet stay on their own.
            while (next < made.size() && fleet->AddShip(made[next], 0, 0) != 0) {
                ++next;
            }
            fleet->RecalcStats();
            if (fleet->CanMove() && galaxy->IsCivsTurnPhase(slotIndex)) {
                galaxy->QueueShipMove(fleet);
            }
            AnnounceSquadronObject(fleet);
        }
    }
    // Set only at the end, so a call that stopped early for want of a planet, a design or a
    // positive count does not use up the turn.
    solarWingTurn = galaxy->turn;
}
