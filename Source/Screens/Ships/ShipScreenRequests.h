// How the map, the panels and the ship screens ask for a ship screen: each queues its popup kind
// with the ship, fleet or design it shows.
#pragma once

#include <cstdint>

class classShipTypes;
class classStarShip;

// The ship details screen (kind 32) for a ship or fleet, or for a design without a ship.
void QueueShipDetailsPopup(classStarShip* ship);
void QueueDesignDetailsPopup(classShipTypes* design);
// The fleet manager (kind 45) for an own living fleet; nothing for anything else.
void QueueFleetDetailsPopup(classStarShip* fleet);
// The ship report (kind 47) for a ship, fleet or starbase; flag 1 when asked from the fleet manager.
void ShowShipReport(classStarShip* ship, int32_t flag);
// The rally point window (kind 17) with the ship's rally point.
void QueueRallyPointWindow(classStarShip* ship);
