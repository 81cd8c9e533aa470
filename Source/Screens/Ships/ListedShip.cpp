// The side panels' check that a remembered ship still exists.
#include "Screens/Ships/ListedShip.h"

#include "Civs/GameView.h"
#include "Galaxy/Galaxy.h"
#include "Ships/StarShip.h"

bool IsListedShip(const classStarShip* ship, int32_t id) {
    return ship != nullptr && GameView::Ship(id) == ship;
}
