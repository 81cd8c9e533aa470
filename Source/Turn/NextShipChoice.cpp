// The main screen's next-ship buttons and Find: the queued ship nearest to the active or selected
// ship (or to a point, or to the centre of the view), idle or on autopilot, same sector first;
// repeated presses cycle through the queued ships by their visited marks.
#include "Turn/NextShipChoice.h"

#include "Core/ModelHooks.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/SectorMapper.h"
#include "Ships/StarShip.h"

#include <limits>

namespace {
constexpr int32_t kTileMetric = 0;

bool IsCandidate(const classStarShip* ship, bool autopilot) {
    return ship != nullptr && !ship->IsDestroyed() && ship->nHitPoints > 0 && ship->CanMove() && !ship->IsStarbase() &&
           ship->bOnTradeRoute == 0 && (ship->bAutoPilot != 0) == autopilot;
}

// From the start ship (marked as visited), else from the point given, else from the centre of the
// view.
classStarShip* FindNearestQueuedShip(classGalaxy& galaxy, classStarShip* active, const Vec3* from, Vec3* out,
                                     bool autopilot) {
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
    for (classStarShip* ship : galaxy.moveQueue) {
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
    for (classStarShip* ship : galaxy.moveQueue) {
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
    return FindNearestQueuedShip(*this, activeShip, nullptr, out, false);
}

classStarShip* classGalaxy::FindNearestAutopilotShip(Vec3* out) {
    return FindNearestQueuedShip(*this, activeShip, nullptr, out, true);
}

classStarShip* FindNextShip(classGalaxy& galaxy, const Vec3& point, classStarShip* from) {
    const bool living = from != nullptr && !from->IsDestroyed() && from->nHitPoints > 0;
    return FindNearestQueuedShip(galaxy, living ? from : nullptr, &point, nullptr, false);
}
