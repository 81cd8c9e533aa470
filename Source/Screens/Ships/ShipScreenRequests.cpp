// The ship screens' popup requests.
#include "Screens/Ships/ShipScreenRequests.h"

#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"
#include "Shell/PopupManager.h"
#include "Ships/StarShip.h"

namespace {
// Turns calls for a ship screen into queued popup requests. The public functions reject a missing
// subject, put the objects their screen needs into a PopupRequest and pass it with a popup kind to
// one shared helper. The helper drops the request when there is no popup manager, and no caller
// learns whether it was queued. The objects travel as plain pointers, and
// ShipScreensLink::PreparePopup later reads the same fields to fill the screen.
void QueueShipScreenRequest(int32_t kind, const PopupRequest& request) {
    if (PopupManager* popups = GetPopupManager()) {
        popups->Add(kind, request);
    }
}
} // namespace

void QueueShipDetailsPopup(classStarShip* ship) {
    if (ship == nullptr) {
        return;
    }
    PopupRequest request;
    request.Ship = ship;
    QueueShipScreenRequest(kPopupShipDetails, request);
}

void QueueDesignDetailsPopup(classShipTypes* design) {
    if (design == nullptr) {
        return;
    }
    PopupRequest request;
    // Ship is left unset on purpose: PreparePopup shows the design when the request carries no
    // ship.
    request.Design = design;
    QueueShipScreenRequest(kPopupShipDetails, request);
}

void QueueFleetDetailsPopup(classStarShip* fleet) {
    // The null test must come first, as the other three read the fleet.
    if (fleet == nullptr || !fleet->IsFleet() || fleet->IsDestroyed() != 0 || fleet->GetOwner() != g_currentPlayer) {
        return;
    }
    PopupRequest request;
    request.Ship = fleet;
    QueueShipScreenRequest(kPopupFleetManager, request);
}

void QueueMiningBaseDialog(classStarShip* truck, XRObject* field) {
    if (truck == nullptr || field == nullptr) {
        return;
    }
    PopupRequest request;
    request.Ship = truck;
    request.Object = field;
    QueueShipScreenRequest(kPopupMiningBase, request);
}

void ShowShipReport(classStarShip* ship, int32_t flag) {
    if (ship == nullptr) {
        return;
    }
    PopupRequest request;
    request.Ship = ship;
    request.Flag = flag;
    QueueShipScreenRequest(kPopupShipReport, request);
}

void QueueRallyPointWindow(classStarShip* ship) {
    if (ship == nullptr) {
        return;
    }
    PopupRequest request;
    request.Ship = ship;
    // The target is passed on unchecked, so a ship without a rally point still opens the window.
    request.RallyTarget = ship->pTargetRallyPoint;
    QueueShipScreenRequest(kPopupRallyPoint, request);
}

void QueuePlanetRallyPointWindow(classPlanet* planet) {
    classColony* colony = planet != nullptr ? planet->GetColony() : nullptr;
    if (colony == nullptr) {
        return;
    }
    PopupRequest request;
    request.Planet = planet;
    request.RallyTarget = colony->rallyTarget;
    QueueShipScreenRequest(kPopupRallyPoint, request);
}

void QueueRallyPointSetup(XRObject* rallyPoint, int32_t newFlag) {
    if (rallyPoint == nullptr) {
        return;
    }
    PopupRequest request;
    request.RallyTarget = rallyPoint;
    // Any nonzero flag becomes 1. With neither Planet nor Ship set, PreparePopup puts the window
    // in mode 0.
    request.Flag = newFlag != 0 ? 1 : 0;
    QueueShipScreenRequest(kPopupRallyPoint, request);
}

void ShowStarportScreen(classPlanet* planet, classShipTypes* design, int32_t returnPanelMode) {
    if (planet == nullptr || planet->GetColony() == nullptr) {
        return;
    }
    PopupRequest request;
    request.Planet = planet;
    request.Design = design;
    request.Value = returnPanelMode;
    QueueShipScreenRequest(kPopupStarport, request);
}
