// classCivilization::ReassignRallyPoint, which the rally points call when one moves or goes.
#include "Civs/Civilization.h"

#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Ships/StarShip.h"

#include <string>

// Walks the galaxy's ship list for this civilization's active ships bound for oldPoint, starbases
// excepted, and sends each one on to newPoint if it is in range. With a null newPoint their orders
// are cleared and nothing replaces them.
void classCivilization::ReassignRallyPoint(XRObject* oldPoint, XRObject* newPoint) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || oldPoint == nullptr) {
        return;
    }
    int32_t outOfRange = 0;
    for (QVLinkedList* node = galaxy->shipList; node != nullptr; node = node->GetNext()) {
        auto* ship = static_cast<classStarShip*>(node);
        if (ship->IsDestroyed() || ship->GetOwner() != slotIndex || !ship->IsActive() || ship->IsStarbase() ||
            ship->pTargetRallyPoint != oldPoint) {
            continue;
        }
        // Has to come before SetDestination, or the new move would be cleared again. Ships out of
        // range of the new point lose their old orders too.
        ship->ClearOrders(1);
        if (newPoint != nullptr && ship->IsPositionInRange(static_cast<int32_t>(newPoint->GetPosition().x),
                                                           static_cast<int32_t>(newPoint->GetPosition().y), false)) {
            ship->SetDestination(newPoint->GetPosition(), false);
            ship->pTargetRallyPoint = newPoint;
            ship->bAIMove = 1;
        } else {
            // A null newPoint lands here as well, so every matching ship is then counted.
            ++outOfRange;
        }
    }
    if (outOfRange > 0) {
        std::string text;
        FormatString(text, GameString("ErrorMessages", "RallyPointOutOfRange"), outOfRange);
        PopupHooks().QueueMessageBoxAt(GetPlayerMessagePortrait(), text, std::string(), false, -1.0f, -1.0f, 0.0f);
    }
}
