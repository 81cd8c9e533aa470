// The side panels' check that a remembered ship still exists.
#include "Screens/Ships/ListedShip.h"

#include "Galaxy/Galaxy.h"
#include "Ships/StarShip.h"

bool IsListedShip(const classStarShip* ship) {
    const classGalaxy* galaxy = GetGalaxy();
    if (ship == nullptr || galaxy == nullptr) {
        return false;
    }
    for (QVLinkedList* node = galaxy->shipList; node != nullptr; node = node->GetNext()) {
        if (static_cast<const classStarShip*>(node) == ship) {
            return true;
        }
    }
    return false;
}
