// The fleet's membership: a ship joining, the ships of a tile gathered in, and the disbanding.
#include "Ships/Fleet.h"

#include "Core/ModelHooks.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/SectorMapper.h"

#include <algorithm>

bool CFleet::AddShip(classStarShip* ship) {
    if (ship == nullptr || ship == this || std::find(vecMembers.begin(), vecMembers.end(), ship) != vecMembers.end()) {
        return false;
    }
    if (!ship->IsFleet() && ship->nFleetID != -1 && ship->nFleetID != nFleetID) {
        return false;
    }
    if (ship->pBattle != 0 || ship->nUpgradeTurns > 0 || ship->nTruckJobTurns > 0) {
        return false;
    }
    if (ship->IsFleet()) {
        // Another fleet hands over its members and is dissolved.
        auto* other = static_cast<CFleet*>(ship);
        const std::vector<classStarShip*> members = other->vecMembers;
        other->Disband();
        other->vecMembers.clear();
        bool any = false;
        for (classStarShip* member : members) {
            any = AddShip(member) || any;
        }
        return any;
    }
    ship->SetFleetID(nFleetID);
    ship->ClearOrders(1);
    vecMembers.push_back(ship);
    ++nMemberCount;
    ship->SetActive(0);
    if (CSectorMapper* mapper = ship->GetSectorMapper()) {
        mapper->RemoveShip(ship);
    }
    if (nMemberCount == 1 || ship->nMovesLeft < nMovesLeft) {
        nTotalMoves = ship->nTotalMoves;
        nMovesLeft = ship->nMovesLeft;
    }
    return true;
}

void CFleet::GatherShipsAt(const Vec3& position, int32_t, int32_t) {
    CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr) {
        return;
    }
    std::vector<classStarShip*> ships;
    mapper->GetShipsAt(position, ships, GetOwner(), 1);
    for (classStarShip* ship : ships) {
        if (ship == this || ship->IsOnTradeRoute() || (ship->IsStarbase() && !ship->IsMobileStarbase(false))) {
            continue;
        }
        AddShip(ship);
    }
}

void CFleet::Disband() {
    classGalaxy* galaxy = GetGalaxy();
    for (classStarShip* ship : vecMembers) {
        if (ship == nullptr || ship->nFleetID != nFleetID) {
            continue;
        }
        ship->SetFleetID(-1);
        ship->SetMovesLeft(ship->CalcTotalMoves() + nMovesLeft - nTotalMoves);
        if (ship->pOrbitPlanet == nullptr) {
            ship->SetPosition(GetPosition());
            ship->SetActive(!ship->IsDestroyed() && ship->nHitPoints > 0 ? 1 : 0);
            ship->UpdateSector();
        }
        if (galaxy != nullptr && galaxy->IsCivsTurnPhase(ship->GetOwner()) && ship->CanMove()) {
            galaxy->QueueShipMove(ship);
        }
        if (ship->pOrbitPlanet == nullptr && ship->IsActive()) {
            MapViewHooks().NotifyMapViewObject(kNoticeRebuild, ship);
        }
    }
    nMemberCount = 0;
}
