// The main screen's next-ship buttons and Find: the ship nearest to the active or selected ship (or
// to a point, or to the centre of the view), same sector first; the buttons look among the queued
// ships, idle or on autopilot, Find among the player's ships awaiting orders. Repeated presses
// cycle through the ships by their visited marks.
#include "Turn/NextShipChoice.h"

#include "Core/ModelHooks.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/SectorMapper.h"
#include "Ships/StarShip.h"

#include <deque>
#include <limits>

namespace {
constexpr int32_t kTileMetric = 0;

bool IsCandidate(const classStarShip* ship, bool autopilot) {
    return ship != nullptr && !ship->IsDestroyed() && ship->nHitPoints > 0 && ship->CanMove() && !ship->IsStarbase() &&
           ship->bOnTradeRoute == 0 && (ship->bAutoPilot != 0) == autopilot;
}

// A ship of the player's that awaits the player's orders: one the turn's start queues as such, and
// one whose orders have ended since (it arrived, or the player stopped it).
bool AwaitsOrders(const classStarShip& ship) {
    return ship.GetOwner() == g_currentPlayer && IsCandidate(&ship, false) && !ship.HasOrders() &&
           ship.bSectorSweep == 0;
}

// From the start ship (marked as visited), else from the point given, else from the centre of the
// view, among the candidates in their order.
classStarShip* FindNearestShipOf(const std::deque<classStarShip*>& candidates, classStarShip* active, const Vec3* from,
                                 Vec3* out, bool autopilot) {
    Vec3 point{};
    int32_t sectorX = 0;
    int32_t sectorY = 0;
    if (active != nullptr) {
        point = active->GetPosition();
        active->SetCycleMark(true);
        sectorX = active->GetSectorX();
        sectorY = active->GetSectorY();
    } else {
        if (from != nullptr) {
            point = *from;
        } else {
            MapViewHooks().GetMapViewCenter(point.x, point.y, point.z);
        }
        const CSectorMapper* mapper = GetGlobalSectorMapper();
        sectorX = -1;
        sectorY = -1;
        const int32_t key = mapper != nullptr ? mapper->GetSectorKeyAt(point) : -1;
        if (key >= 0) {
            sectorX = key & 0xFFFF;
            sectorY = static_cast<int32_t>(static_cast<uint32_t>(key) >> 16);
        }
    }
    if (out != nullptr) {
        *out = point;
    }
    classStarShip* sameSector = nullptr;
    classStarShip* otherSector = nullptr;
    classStarShip* remembered = nullptr;
    int32_t sameDistance = std::numeric_limits<int32_t>::max();
    int32_t otherDistance = std::numeric_limits<int32_t>::max();
    for (classStarShip* ship : candidates) {
        if (!IsCandidate(ship, autopilot)) {
            continue;
        }
        const int32_t distance = ship->GetTileDistanceToPoint(point, kTileMetric);
        const bool same = ship->GetSectorX() == sectorX && ship->GetSectorY() == sectorY;
        classStarShip*& best = same ? sameSector : otherSector;
        int32_t& bestDistance = same ? sameDistance : otherDistance;
        if (distance >= bestDistance) {
            continue;
        }
        if (ship->HasCycleMark()) {
            if (remembered == nullptr && ship != active) {
                remembered = ship;
            }
            continue;
        }
        best = ship;
        bestDistance = distance;
    }
    if (sameSector != nullptr) {
        sameSector->SetCycleMark(true);
        return sameSector;
    }
    if (otherSector != nullptr) {
        return otherSector;
    }
    for (classStarShip* ship : candidates) {
        if (ship != nullptr) {
            ship->SetCycleMark(false);
        }
    }
    if (active != nullptr) {
        active->SetCycleMark(false);
    }
    classStarShip* choice = remembered != nullptr ? remembered : active;
    if (choice != nullptr) {
        choice->SetCycleMark(true);
    }
    return choice;
}
} // namespace

classStarShip* classGalaxy::FindNearestIdleShip(Vec3* out) {
    return FindNearestShipOf(moveQueue, activeShip, nullptr, out, false);
}

classStarShip* classGalaxy::FindNearestAutopilotShip(Vec3* out) {
    return FindNearestShipOf(moveQueue, activeShip, nullptr, out, true);
}

classStarShip* FindNextShip(classGalaxy& galaxy, const Vec3& point, classStarShip* from) {
    // The player's ships are looked at themselves, not the move queue: an order given on the map
    // empties the queue, and every ship left without orders still awaits them.
    std::deque<classStarShip*> awaiting;
    for (classStarShip* ship = galaxy.GetFirstShip(); ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        if (AwaitsOrders(*ship)) {
            awaiting.push_back(ship);
        }
    }
    const bool living = from != nullptr && !from->IsDestroyed() && from->nHitPoints > 0;
    return FindNearestShipOf(awaiting, living ? from : nullptr, &point, nullptr, false);
}
