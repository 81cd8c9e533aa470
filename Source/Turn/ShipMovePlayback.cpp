// The driver's ship steps in phases 0 and 2: which ship moves next and the playback of its move.
#include "Galaxy/Galaxy.h"
#include "Ships/StarShip.h"

int32_t classGalaxy::DriveShipMoves(float) {
    if (movingShip == nullptr) {
        if (turnPhase == 2 && moveQueue.empty()) {
            FinishComputerMoves();
            return 0;
        }
        if (turnPhase == 0) {
            if (endTurnRequested) {
                RequestNextTurn();
            }
            return 0;
        }
    }
    return 0;
}
