// The turn cycle: entering a phase, the end-turn request, the per-frame driver's gates, the move
// queue's small operations and the close of the computer players' moves. Main thread only.
#include "Turn/TurnShared.h"
#include "Civs/Civilization.h"
#include "Core/GameProcesses.h"
#include "Core/ModelHooks.h"
#include "Core/TurnHooks.h"
#include "Core/TurnTimings.h"
#include "Foundation/DebugLog.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/SectorMapper.h"
#include "Ships/StarShip.h"

#include <algorithm>

namespace {
// Blocked frames after which a battle that never cleared the flag is taken as stuck.
constexpr uint32_t kStuckMoveFrameLimit = 10000;

} // namespace

int32_t classGalaxy::SetTurnPhase(int32_t phase) {
    turnPhase = phase;
    if (phase < 0 || phase > 3) {
        return phase;
    }
    if (phase == 0) {
        handMovedThisTurn = 0;
        autoTurnActive = 0;
        // The phase's process starts the workers' passes at its end.
        workerPassDue = 1;
    }
    GameProcesses().AttachTurnPhase(phase);
    return 0;
}

int32_t classGalaxy::RequestNextTurn() {
    if (!g_computerTestGame && TurnHooks().IsPopupShowing()) {
        return 1;
    }
    g_firstTurnPending = 0;
    TurnHooks().SetTurnControls(1);
    InterfaceHooks().RequestMainScreenRefresh();
    const bool pressed = endTurnRequested == 0;
    endTurnRequested = 1;
    if (turnPhase != 0) {
        return SetTurnPhase(0);
    }
    if (pressed) {
        QueueShipsSentThisTurn();
    }
    if (!moveQueue.empty()) {
        if (const int32_t pending = PrepareMoveQueue()) {
            return pending;
        }
    }
    endTurnRequested = 0;
    turnHoldingShipId = -1;
    return SetTurnPhase(1);
}

void classGalaxy::QueueShipsSentThisTurn() {
    // A ship the player sent off during the turn moves only while it is the moving ship; End Turn
    // pressed before it has used its moves (at once, or while it is under way) plays them out on
    // autopilot, as the turn's beginning does for ships with orders, rather than leave it standing
    // until the next turn. Done once per press, so a ship that cannot go on never holds the turn.
    // Ships already on autopilot are taken too: a group order given during the turn rebuilds the
    // queue and drops the ones the turn's beginning had queued. A ship whose last move's step is
    // under way (paid for, not yet arrived) is taken as well: the turn would end with the step
    // left half done, and the ship would stand where it was.
    for (QVLinkedList* node = shipList; node != nullptr; node = node->GetNext()) {
        auto* ship = static_cast<classStarShip*>(node);
        if (ship->GetOwner() != g_currentPlayer || ship->IsDestroyed() != 0 ||
            !(ship->CanMove() || ship->HasStartedStep()) ||
            !(ship->HasOrders() || ship->bOnTradeRoute || ship->bSectorSweep)) {
            continue;
        }
        ship->bAutoPilot = 1;
        if (std::find(moveQueue.begin(), moveQueue.end(), ship) == moveQueue.end()) {
            moveQueue.push_back(ship);
        }
    }
}

int32_t classGalaxy::PrepareMoveQueue() {
    std::deque<classStarShip*> autopilot;
    for (classStarShip* ship : moveQueue) {
        if (ship != nullptr && ship->bAutoPilot != 0) {
            autopilot.push_back(ship);
        }
    }
    moveQueue = std::move(autopilot);
    if (movingShip != nullptr && movingShip->bAutoPilot == 0) {
        movingShip = nullptr;
    }
    if (activeShip != nullptr && activeShip->GetOwner() == g_currentPlayer && activeShip->bAutoPilot == 0) {
        activeShip->nMovesLeft = 0;
    }
    return moveQueue.empty() ? 0 : 1;
}

void classGalaxy::ServiceWorkerRequests() {
    // What the passes asked of the interface is handed over once both are done, all in one frame:
    // the player's input, which the shell holds while a pass runs, then meets the same interface
    // (the same popups queued, the same map) however fast the passes ran.
    if (turn::BothWorkersDone(*this)) {
        ScopedTurnTiming timing(TurnTimingKind::Notices);
        DrainWorkerNotices();
    }
    // The planner asks for the next turn after every pass of a game without a human player; the
    // request counts only while the human player's phase still runs.
    if (nextTurnRequested.exchange(0) != 0 && g_computerTestGame && turnPhase == 0 && !IsGameOver()) {
        GameProcesses().QueueRequestNextTurn();
    }
}

int32_t classGalaxy::UpdateTurn(float frameTime) {
    ServiceWorkerRequests();
    if (g_bPreventMoveShip) {
        if (TurnHooks().IsFleetCombatWindowVisible()) {
            return 0;
        }
        ++stuckMoveFrames;
        if (static_cast<uint32_t>(stuckMoveFrames) < kStuckMoveFrameLimit) {
            return 0;
        }
        g_bPreventMoveShip = 0;
        DebugMessage("PreventMoveShip getting stuck!");
    }
    stuckMoveFrames = 0;
    if (!g_computerTestGame && TurnHooks().IsPopupShowing()) {
        return 0;
    }
    switch (turnPhase) {
    case 0:
        // The player's ships go on with their orders once the computer players have planned the
        // turn as it began (they read those ships): the moves then come out the same however long
        // the planning took.
        if (WorkerPassesPending()) {
            return 0;
        }
        break;
    case 1:
        SetTurnPhase(2);
        return 0;
    case 3:
        if (turn::BothWorkersDone(*this)) {
            SetTurnPhase(0);
        }
        return 0;
    case 2:
        if (aiDone.load() != 1) {
            return 0;
        }
        break;
    default:
        break;
    }
    return DriveShipMoves(frameTime);
}

void classGalaxy::RemoveFromMoveQueue(classStarShip* ship) {
    auto found = std::find(moveQueue.begin(), moveQueue.end(), ship);
    if (found != moveQueue.end()) {
        moveQueue.erase(found);
    }
}

void classGalaxy::RemoveFleetMembersFromMoveQueue() {
    std::erase_if(moveQueue, [](classStarShip* ship) { return ship != nullptr && ship->IsInFleet(); });
}

int32_t classGalaxy::HasNoShipAwaitingOrders() const {
    if (moveQueue.empty()) {
        return 1;
    }
    const classStarShip* first = moveQueue.front();
    if (first != nullptr && first->bAutoPilot == 0 && first->nMovesLeft > 0) {
        return 0;
    }
    return 1;
}

classStarShip* classGalaxy::GetShipHoldingTurn() const {
    classStarShip* ship = movingShip;
    if (turnPhase != 0 || endTurnRequested == 0 || ship == nullptr || ship->GetOwner() != g_currentPlayer) {
        return nullptr;
    }
    const bool standsReady = !ship->HasOrders() && ship->nMovesLeft > 0 && ship->IsActive() && !ship->IsDestroyed() &&
                             !ship->IsStarbase() && !ship->bOnTradeRoute;
    return standsReady ? ship : nullptr;
}

void classGalaxy::FinishComputerMoves() {
    ScopedTurnTiming timing(TurnTimingKind::ModelTurn);
    if (CSectorMapper* mapper = GetGlobalSectorMapper()) {
        mapper->SuspendRebuilds(0);
    }
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        classCivilization* civ = slot == g_currentPlayer ? nullptr : turn::LivingCivAt(*this, slot);
        if (civ == nullptr) {
            continue;
        }
        civ->ApplyQueuedDesignUpdates();
        // The field work the planner queued for space miners starts here, on the main thread.
        civ->StartQueuedFieldWork();
        for (int32_t other = 0; other < kMaxCivs; ++other) {
            civ->OfferAllyHelp(civs[static_cast<size_t>(other)]);
        }
        civ->ConsiderSurrender();
    }
    SetTurnPhase(3);
}

void classGalaxy::UpdateTerritoryIfDue() {
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (mapper == nullptr || !turn::BothWorkersDone(*this)) {
        return;
    }
    ScopedTurnTiming timing(TurnTimingKind::MapRebuild);
    if (mapper->NeedsZocRebuild()) {
        mapper->UpdateZoc(this);
    }
    // The distance layers follow the territory: every range test of ships and planners reads them.
    if (mapper->NeedsDistanceRebuild()) {
        mapper->RebuildDistance(-1);
    }
}
