// The ship screens' popup requests.
#include "Screens/Ships/ShipScreenRequests.h"

#include "Galaxy/Galaxy.h"
#include "Shell/PopupManager.h"
#include "Ships/StarShip.h"

namespace {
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
    request.Design = design;
    QueueShipScreenRequest(kPopupShipDetails, request);
}

void QueueFleetDetailsPopup(classStarShip* fleet) {
    if (fleet == nullptr || !fleet->IsFleet() || fleet->IsDestroyed() != 0 || fleet->GetOwner() != g_currentPlayer) {
        return;
    }
    PopupRequest request;
    request.Ship = fleet;
    QueueShipScreenRequest(kPopupFleetManager, request);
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
    request.RallyTarget = ship->pTargetRallyPoint;
    QueueShipScreenRequest(kPopupRallyPoint, request);
}
