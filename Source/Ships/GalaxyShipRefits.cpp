// Refits of a whole design: counting its living ships, the range of refit times over them,
// starting the refits of those that can take one, and stepping between ships a refit could take.
#include "Galaxy/Galaxy.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"

#include <algorithm>

namespace {
// A ship of the owner and the design that a refit of the whole design takes.
bool TakesDesignRefit(const classStarShip& ship, int32_t owner, int32_t designId) {
    // nUpgradeTurns above 0 means a refit is already under way, so calling BeginUpgradeOfDesign
    // again does not restart it.
    return ship.GetOwner() == owner && !ship.IsFleet() && ship.nShipTypeID == designId && ship.IsDestroyed() == 0 &&
           ship.nUpgradeTurns <= 0 && !ship.IsOnTradeRoute();
}

// Unlike TakesDesignRefit this asks for no particular design, so stepping can cross from one
// design to another, but it leaves starbases out.
bool MayStepToForRefit(const classStarShip& ship, int32_t owner) {
    return ship.GetOwner() == owner && !ship.IsFleet() && ship.IsDestroyed() == 0 && ship.nUpgradeTurns <= 0 &&
           !ship.IsStarbase() && !ship.IsOnTradeRoute();
}
} // namespace

// A negative owner counts the ships of every owner; fleets are left out, while their living
// members count as long as they are in the ship list.
int32_t classGalaxy::CountLivingShipsOfDesign(int32_t designId, int32_t owner) const {
    int32_t count = 0;
    for (QVLinkedList* node = shipList; node != nullptr; node = node->GetNext()) {
        const auto* ship = static_cast<const classStarShip*>(node);
        if (ship->IsFleet() || ship->nShipTypeID != designId || ship->IsDestroyed() != 0) {
            continue;
        }
        if (owner < 0 || ship->GetOwner() == owner) {
            ++count;
        }
    }
    return count;
}

// Returns false with both bounds at 0 when a design is null or no ship matches, so a caller must
// test the result before reading 0 as a time. Ships on trade routes or already refitting are part
// of the range, although BeginUpgradeOfDesign passes them over.
bool classGalaxy::GetUpgradeTimeRange(int32_t owner, const classShipTypes* source, const classShipTypes* target,
                                      int32_t& fastest, int32_t& slowest) const {
    fastest = 0;
    slowest = 0;
    if (source == nullptr || target == nullptr) {
        return false;
    }
    bool any = false;
    for (QVLinkedList* node = shipList; node != nullptr; node = node->GetNext()) {
        const auto* ship = static_cast<const classStarShip*>(node);
        if (ship->GetOwner() != owner || ship->IsFleet() || ship->nShipTypeID != source->designId ||
            ship->IsDestroyed() != 0) {
            continue;
        }
        const int32_t turns = ship->GetUpgradeTurns(target);
        // The first ship sets both bounds, since the starting 0 would otherwise win every minimum.
        // Times of 4, 2 and 7 give 4 to 4, then 2 to 4, then 2 to 7.
        fastest = any ? std::min(fastest, turns) : turns;
        slowest = any ? std::max(slowest, turns) : turns;
        any = true;
    }
    return any;
}

int32_t classGalaxy::BeginUpgradeOfDesign(int32_t owner, const classShipTypes* source, const classShipTypes* target) {
    if (source == nullptr || target == nullptr || source == target) {
        return 0;
    }
    int32_t started = 0;
    for (QVLinkedList* node = shipList; node != nullptr; node = node->GetNext()) {
        auto* ship = static_cast<classStarShip*>(node);
        if (!TakesDesignRefit(*ship, owner, source->designId)) {
            continue;
        }
        // The time is worked out for each ship separately, so ships of one design may finish at
        // different turns.
        ship->BeginUpgrade(target->designId, ship->GetUpgradeTurns(target));
        // Read after the call: only a ship that now has turns to wait counts as started.
        started += ship->nUpgradeTurns > 0 ? 1 : 0;
    }
    return started;
}

// Copies the list into a vector first, so that the search can step backwards and wrap round by
// index. Returns null when no other ship qualifies, and the starting ship is never returned.
classStarShip* classGalaxy::FindNextRefitShip(const classStarShip* from, int32_t owner, bool forward) const {
    if (from == nullptr || shipList == nullptr) {
        return nullptr;
    }
    std::vector<classStarShip*> ships;
    size_t start = 0;
    bool found = false;
    for (QVLinkedList* node = shipList; node != nullptr; node = node->GetNext()) {
        auto* ship = static_cast<classStarShip*>(node);
        if (ship == from) {
            start = ships.size();
            found = true;
        }
        ships.push_back(ship);
    }
    // Without a place in the list there is no point to step from, for instance when the ship has
    // been unlinked since it was chosen.
    if (!found) {
        return nullptr;
    }
    // One lap around the list from the ship, in either direction, ending before the ship itself.
    const size_t count = ships.size();
    for (size_t step = 1; step < count; ++step) {
        // Adding count before subtracting keeps the unsigned index from wrapping below zero. With
        // 5 ships, start 1 and step 3, forward gives 4 and backward gives (1 + 5 - 3) % 5 = 3.
        const size_t index = forward ? (start + step) % count : (start + count - step) % count;
        if (MayStepToForRefit(*ships[index], owner)) {
            return ships[index];
        }
    }
    return nullptr;
}
