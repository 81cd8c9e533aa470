// The side panels' check that a remembered ship still exists.
#include "Screens/Ships/ListedShip.h"

#include "Galaxy/Galaxy.h"
#include "Ships/StarShip.h"

bool IsListedShip(const classStarShip* ship, int32_t id) {
    const classGalaxy* galaxy = GetGalaxy();
    return ship != nullptr && galaxy != nullptr && galaxy->FindShip(id) == ship;
}
