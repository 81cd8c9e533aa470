// A ship's orders: clearing them with the marks they left in their targets, setting a target,
// heading for a tile, the move and attack orders of the interface and the computer players, the
// direction-key step, the destination text, and the two hold modes.
#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Anomaly.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Ships/ShipWorld.h"
#include "Ships/StarShip.h"

#include <cfloat>
#include <cmath>

namespace {
// The targets in the order they are looked at.
std::array<XRObject*, 8> TargetsInOrder(const classStarShip& ship) {
    // Several slots can be filled at once, so this order decides which one counts: GetOrderTarget
    // and DescribeDestination both take the first that qualifies, with a ship ahead of a planet
    // and a crystal last.
    return {ship.pTargetShip,    ship.pTargetPlanet,        ship.pTargetRallyPoint, ship.pTargetResource,
            ship.pTargetAnomaly, ship.pTargetAsteroidField, ship.pTargetMiningBase, ship.pTargetCrystal};
}

// Direction index of each key direction bit (1, 2, 4, ... 128).
constexpr int32_t kKeyDirections[8] = {4, 0, 2, 6, 3, 5, 1, 7};
} // namespace

// Marks held on the targets are released first, because the pointers needed to reach them are
// nulled further down. Sentry and guard end here too, so a caller that wants to keep them must
// save them and put them back, as SetToNewOwner does.
void classStarShip::ClearOrders(int32_t snap) {
    if (snap) {
        SnapToTileCenter();
    }
    const int32_t owner = GetOwner();
    // The owner indexes the target's per-civilization marks, so an owner outside 0 to kMaxCivs - 1
    // must not touch them.
    const bool ownerSlot = owner >= 0 && owner < kMaxCivs;
    if (auto* anomaly = static_cast<classAnomaly*>(pTargetAnomaly)) {
        anomaly->SetSurveyingShipId(-1);
    }
    // The count was zeroed at the start of the target's turn after the order was given; it never
    // goes below zero.
    if (pTargetShip != nullptr && ownerSlot && pTargetShip->anTargetedBy[static_cast<size_t>(owner)] > 0) {
        --pTargetShip->anTargetedBy[static_cast<size_t>(owner)];
    }
    if (pTargetAsteroidField != nullptr && ownerSlot) {
        static_cast<CAsteroidField*>(pTargetAsteroidField)->SetWorkMark(owner, 0);
    }
    if (pTargetMiningBase != nullptr && ownerSlot) {
        static_cast<CAsteroidFieldMiningBase*>(pTargetMiningBase)->SetWorkMark(owner, 0);
    }
    pTargetShip = nullptr;
    pTargetPlanet = nullptr;
    pTargetResource = pTargetAnomaly = pTargetAsteroidField = pTargetMiningBase = nullptr;
    pTargetRallyPoint = pTargetCrystal = nullptr;
    nStarbaseKindOrdered = 0;
    // The cursor's position itself stands for the destination: HasOrders and DescribeDestination
    // ask whether it lies on the map, so switching it off is not enough and it is also moved to
    // -1, -1.
    if (pDestinationCursor) {
        pDestinationCursor->SetActive(0);
        pDestinationCursor->SetPosition(Vec3{-1.0f, -1.0f, 0.0f});
    }
    // With true, even a step already under way is dropped, unlike a replan in PlotPath, which
    // keeps it.
    ClearPath(true);
    bAIMove = 0;
    nTurnMark = 0;
    bAutoPilot = 0;
    bSentry = 0;
    bGuard = 0;
    nDestTileX = -1;
    nDestTileY = -1;
    if (IsHumanPlayers()) {
        MapViewHooks().NotifyMapViewObject(kNoticeInfoChanged, this);
    }
    MapViewHooks().UpdateShipPathLine(this);
    // Set after ClearPath, since PopPathStep counts a positive value down for each step it
    // removes; -1 is also what PlotPath stores when it has no plan.
    nPathSteps = -1;
}

// Fills only the slot for the object's kind and leaves the others as they are. No destination is
// set and no path is planned; that is left to the caller. A null or inactive object changes
// nothing.
void classStarShip::SetTargetObject(XRObject* object) {
    if (object == nullptr || !object->IsActive()) {
        return;
    }
    const int32_t owner = GetOwner();
    const bool ownerSlot = owner >= 0 && owner < kMaxCivs;
    switch (object->GetKind()) {
    case kKindShip:
        // A ship cannot target itself; choosing it cancels its orders instead.
        if (object == this) {
            ClearOrders(1);
        } else {
            pTargetShip = static_cast<classStarShip*>(object);
        }
        break;
    case kKindPlanet:
        pTargetPlanet = static_cast<classPlanet*>(object);
        break;
    case kKindAnomaly:
        pTargetAnomaly = object;
        break;
    case kKindResource:
        pTargetResource = object;
        break;
    case kKindRallyPoint:
        pTargetRallyPoint = object;
        break;
    case kKindAsteroidField:
        // The old field's mark is taken away before the new one is set. In this order, giving the
        // same field again ends with the mark at 1, not 0.
        if (pTargetAsteroidField != nullptr && ownerSlot) {
            static_cast<CAsteroidField*>(pTargetAsteroidField)->SetWorkMark(owner, 0);
        }
        pTargetAsteroidField = object;
        if (ownerSlot) {
            static_cast<CAsteroidField*>(object)->SetWorkMark(owner, 1);
        }
        break;
    case kKindMiningBase:
        if (pTargetMiningBase != nullptr && ownerSlot) {
            static_cast<CAsteroidFieldMiningBase*>(pTargetMiningBase)->SetWorkMark(owner, 0);
        }
        pTargetMiningBase = object;
        if (ownerSlot) {
            static_cast<CAsteroidFieldMiningBase*>(object)->SetWorkMark(owner, 1);
        }
        break;
    case kKindCrystal:
        pTargetCrystal = object;
        break;
    default:
        break;
    }
    MapViewHooks().UpdateShipPathLine(this);
}

XRObject* classStarShip::GetOrderTarget() const {
    for (XRObject* target : TargetsInOrder(*this)) {
        if (target != nullptr) {
            return target;
        }
    }
    return nullptr;
}

XRObject* classStarShip::GetTargetObjectOfKind(int32_t kind) const {
    switch (kind) {
    case kKindShip:
        return pTargetShip;
    case kKindPlanet:
        return pTargetPlanet;
    case kKindAnomaly:
        return pTargetAnomaly;
    case kKindResource:
        return pTargetResource;
    case kKindRallyPoint:
        return pTargetRallyPoint;
    case kKindAsteroidField:
        return pTargetAsteroidField;
    case kKindMiningBase:
        return pTargetMiningBase;
    case kKindCrystal:
        return pTargetCrystal;
    default:
        return nullptr;
    }
}

// The null test must come first, because the object's kind picks the slot to compare with.
bool classStarShip::HasTargetObject(const XRObject* object) const {
    return object != nullptr && GetTargetObjectOfKind(object->GetKind()) == object;
}

// Moves the destination cursor but plans no steps. A target ship, then a target planet, overrides
// the given tile. Returns 1 when the destination is refused or the ship is already on the given
// tile, and 0 when it still has to travel.
int32_t classStarShip::HeadForTile(int32_t column, int32_t row) {
    ClearPath(true);
    bool accepted = false;
    if (pTargetShip != nullptr) {
        accepted = SetDestination(pTargetShip->GetPosition(), true);
    } else if (pTargetPlanet != nullptr) {
        accepted = SetDestination(pTargetPlanet->GetPosition(), true);
    } else {
        // World units are 100 to a tile, so this is the tile's centre: column 3 gives 350, which
        // SetDestinationAt divides back to 3.
        accepted = SetDestinationAt(column * 100 + 50, row * 100 + 50);
    }
    // SetDestination and SetDestinationAt refuse the ship's own tile as well as one out of range.
    // The targets are dropped along with the rest of the orders.
    if (!accepted) {
        ClearOrders(1);
        return 1;
    }
    return GetTileX() == column && GetTileY() == row ? 1 : 0;
}

// Targets already set are kept, so HeadForTile may steer for one of them instead of this tile.
// Callers that mean the tile itself clear the orders first, as FleeFrom does.
void classStarShip::OrderMoveToTile(int32_t column, int32_t row) {
    ClearPath(true);
    nDestTileX = column;
    nDestTileY = row;
    if (GetTileX() == column && GetTileY() == row) {
        nDestTileX = -1;
        nDestTileY = -1;
        ClearOrders(1);
        return;
    }
    HeadForTile(column, row);
}

// Returns -1 when the ship already shares the target's tile, with the target kept; 0 when it is on
// its way; 1 for a null target or a refused destination, which also drops the target.
int32_t classStarShip::OrderAttackShip(classStarShip* target) {
    if (target == nullptr) {
        return 1;
    }
    pTargetShip = target;
    ClearPath(true);
    nDestTileX = target->GetTileX();
    nDestTileY = target->GetTileY();
    if (GetTileX() == nDestTileX && GetTileY() == nDestTileY) {
        nDestTileX = -1;
        nDestTileY = -1;
        return -1;
    }
    return HeadForTile(target->GetTileX(), target->GetTileY());
}

bool classStarShip::OrderMoveNear(XRObject* object, int32_t distance) {
    CSectorMapper* mapper = GetSectorMapper();
    if (object == nullptr || mapper == nullptr) {
        return false;
    }
    // The search runs before the old orders are cleared, so finding no free tile leaves them
    // intact. A distance of 0 is searched as 1.
    const PathTile tile =
        mapper->FindFreeTileAtRange(object->GetTileX(), object->GetTileY(), distance == 0 ? 1 : distance);
    if (tile.column == -1) {
        return false;
    }
    // Old targets have to go, or HeadForTile below would steer for them rather than the free tile.
    ClearOrders(1);
    if (!SetDestinationAt(tile.column * 100 + 50, tile.row * 100 + 50)) {
        return false;
    }
    HeadForTile(tile.column, tile.row);
    return true;
}

void classStarShip::FollowShip(classStarShip* target) {
    if (target == nullptr || target == this || !target->IsActive()) {
        return;
    }
    pTargetShip = target;
    nDestTileX = target->GetTileX();
    nDestTileY = target->GetTileY();
    if (GetTileX() != nDestTileX || GetTileY() != nDestTileY) {
        HeadForTile(nDestTileX, nDestTileY);
    }
}

void classStarShip::FleeFrom(int32_t column, int32_t row) {
    ClearOrders(1);
    // Equals the ship's tile plus twice its offset from the danger: a ship at column 10 fleeing
    // column 8 heads for 30 - 16 = 14. If both are on one tile the result is the ship's own tile,
    // and the order is just cleared.
    OrderMoveToTile(3 * GetTileX() - 2 * column, 3 * GetTileY() - 2 * row);
}

void classStarShip::StepByKey(uint32_t keyDirection, int32_t pressed) {
    const classGalaxy* galaxy = GetGalaxy();
    if (!IsHumanPlayers() || bOnTradeRoute || keyDirection == 0xFFFFFFFFu || PopupHooks().IsPopupOpen() ||
        galaxy == nullptr || galaxy->turnPhase != 0) {
        return;
    }
    // Done before the checks on moves and key state, so even a key release ends the computer-led
    // move.
    bAIMove = 0;
    if (nMovesLeft <= 0 || pressed != 1) {
        return;
    }
    int32_t keyIndex = -1;
    for (int32_t bit = 0; bit < 8; ++bit) {
        // Only a single set bit matches; zero or a combination of bits leaves the index at -1 and
        // the key is ignored.
        if (keyDirection == (1u << bit)) {
            keyIndex = kKeyDirections[bit];
        }
    }
    if (keyIndex < 0) {
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    // The key gives a direction on the screen, which has to be turned into map axes before a
    // neighbouring tile can be chosen.
    MapViewHooks().ScreenStepToMapVector(kShipDirections[keyIndex].columnStep, kShipDirections[keyIndex].rowStep, x, y);
    const float length = std::sqrt(x * x + y * y);
    if (length <= 0.0f) {
        return;
    }
    const Vec3 wanted{x / length, y / length, 0.0f};
    int32_t direction = 0;
    float nearest = FLT_MAX;
    for (int32_t candidate = 0; candidate < 8; ++candidate) {
        // Both vectors have length 1, so the shortest distance between their tips means the
        // smallest angle. Without this, diagonals would be measured as longer than straight steps.
        // On a tie the lower index stays.
        const Vec3 unit = Vec3Normalize(Vec3{static_cast<float>(kShipDirections[candidate].columnStep),
                                             static_cast<float>(kShipDirections[candidate].rowStep), 0.0f});
        const float distance = Vec3Length(Vec3{unit.x - wanted.x, unit.y - wanted.y, 0.0f});
        if (distance < nearest) {
            nearest = distance;
            direction = candidate;
        }
    }
    bAIMove = 0;
    nTurnMark = 0;
    const Vec3 unit = Vec3Normalize(Vec3{static_cast<float>(kShipDirections[direction].columnStep),
                                         static_cast<float>(kShipDirections[direction].rowStep), 0.0f});
    // A diagonal moves about 70.7 on each axis, still enough to reach the neighbour: from a centre
    // at 350 it gives 420.7, column 4, or 279.3, column 2.
    const Vec3 target{GetPosition().x + unit.x * 100.0f, GetPosition().y + unit.y * 100.0f, 0.0f};
    if (!SetDestination(target, true)) {
        return;
    }
    // SetDestination switches the cursor on for a human player's ship; a one-tile step does not
    // show it.
    pDestinationCursor->SetActive(0);
    AppendMoveStep(direction, 1);
    MapViewHooks().ScrollMapToPoint(GetPosition().x, GetPosition().y, GetPosition().z, true);
}

// The text is left untouched when there is no destination on the map, so the caller's earlier
// content survives.
void classStarShip::DescribeDestination(std::string& text, bool withLabel) const {
    const CSectorMapper* mapper = GetSectorMapper();
    if (!pDestinationCursor || mapper == nullptr || !mapper->IsPositionInMap(pDestinationCursor->GetPosition())) {
        return;
    }
    for (const XRObject* target : TargetsInOrder(*this)) {
        // A target under fog is passed over, so its name is not given away; if no other target
        // qualifies, the tile's coordinates are shown.
        if (target != nullptr && !target->IsHiddenByFog()) {
            text = target->GetName();
            return;
        }
    }
    const uint32_t column = static_cast<uint32_t>(pDestinationCursor->GetTileX());
    const uint32_t row = static_cast<uint32_t>(pDestinationCursor->GetTileY());
    text = withLabel ? FormatText("%s %lu,%lu", GameText("ShipContextWnd", "Destination"), column, row)
                     : FormatText("%lu,%lu", column, row);
}

namespace {
// The shared rules of the two hold modes: on clears the orders; off queues the ship again when
// it is its owner's turn and it can move. (Moving the turn's selection on to the next ship is the
// turn driver's.)
void SetHoldMode(classStarShip& ship, bool on, int32_t& mode, int32_t& other) {
    if (on) {
        // Must precede the assignment below, because ClearOrders zeroes both hold modes.
        ship.ClearOrders(1);
    }
    mode = on ? 1 : 0;
    // The two modes exclude each other: turning either on or off always ends the other.
    other = 0;
    if (!ship.IsActive()) {
        return;
    }
    MapViewHooks().NotifyMapViewObject(kNoticeInfoChanged, &ship);
    classGalaxy* galaxy = GetGalaxy();
    if (!on && galaxy != nullptr && galaxy->IsCivsTurnPhase(ship.GetOwner()) && ship.CanMove()) {
        galaxy->QueueShipMove(&ship);
    }
}

bool NotStarbaseOfAnother(const classStarShip* ship, const classStarShip* other) {
    return other->GetOwner() != ship->GetOwner() && !other->IsStarbase();
}

// Narrows the sentry test to owners whose own relation toward this ship's owner is 1. A missing
// galaxy or civilization counts as no match.
bool EnemyNotStarbase(const classStarShip* ship, const classStarShip* other) {
    if (!NotStarbaseOfAnother(ship, other)) {
        return false;
    }
    const classGalaxy* galaxy = GetGalaxy();
    const classCivilization* civ = galaxy ? galaxy->GetCivilization(other->GetOwner()) : nullptr;
    return civ != nullptr && civ->GetRelation(ship->GetOwner()) == 1;
}
} // namespace

// The mode to change goes first and the one to cancel second; SetGuard passes the same two fields
// swapped.
void classStarShip::SetSentry(bool on) {
    SetHoldMode(*this, on, bSentry, bGuard);
}

void classStarShip::SetGuard(bool on) {
    SetHoldMode(*this, on, bGuard, bSentry);
}

// Any other owner's ship that is not a starbase wakes a sentry, whatever the relations.
// SetSentry(false) then queues the ship if it is its owner's turn and it can move.
bool classStarShip::WakeFromSentry() {
    const CSectorMapper* mapper = GetSectorMapper();
    if (!bSentry || mapper == nullptr || mapper->FindNearShip(this, NotStarbaseOfAnother) == nullptr) {
        return false;
    }
    SetSentry(false);
    InterfaceHooks().UpdateShipInPlanetShipList(this, false);
    return true;
}

// Works as WakeFromSentry does, but a guarding ship sleeps on while only ships failing the
// relation test are near.
bool classStarShip::WakeFromGuard() {
    const CSectorMapper* mapper = GetSectorMapper();
    if (!bGuard || mapper == nullptr || mapper->FindNearShip(this, EnemyNotStarbase) == nullptr) {
        return false;
    }
    SetGuard(false);
    InterfaceHooks().UpdateShipInPlanetShipList(this, false);
    return true;
}
