// The driver's ship steps in phases 0 and 2: the move queue rebuilt at the start of those phases,
// which ship moves next, the playback of the computer players' moves one civilization at a time,
// the human player's moving ship, and the nearest-ship searches.
#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Core/TurnHooks.h"
#include "Core/TurnTimings.h"
#include "Foundation/IniSettings.h"
#include "Foundation/QVLinkedList.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Ships/StarShip.h"
#include "Turn/TurnShared.h"

#include <algorithm>
#include <limits>

namespace {
// The map-view preferences the driver reads, taken once per frame.
struct DriverOptions {
    bool showShipBattles;
    bool viewAttacks;
    bool watchEnemyShips;
    bool watchAutoPilot;
    bool loseRemainingMoves;

    static DriverOptions Read() {
        IniSettings& prefs = GameFolders().Preferences();
        return DriverOptions{prefs.GetInt("GameOptions", "ShowShipBattles", 1) != 0,
                             prefs.GetInt("GameOptions", "ViewAttacks", 1) != 0,
                             prefs.GetInt("GameOptions", "WatchEnemyShips", 0) != 0,
                             prefs.GetInt("GameOptions", "WatchAutoPilot", 0) != 0,
                             prefs.GetInt("GameOptions", "LoseRemainingMoves", 0) != 0};
    }
};

bool IsHuman(const XRObject* object) {
    return object != nullptr && object->GetOwner() == g_currentPlayer;
}

bool CanMoveOrIsUnderWay(const classStarShip& ship) {
    return ship.CanMove() || ship.HasStartedStep();
}

bool IsAlive(const classStarShip& ship) {
    return !ship.IsDestroyed();
}

bool HasHoldFlag(const classStarShip& ship) {
    return ship.bSentry || ship.bGuard || ship.bSurveyExhausted || ship.bImproveExhausted;
}

// A foreign target the ship can reach with the moves it has left.
bool CanReachForeignTarget(const classStarShip& ship, const XRObject* target) {
    return target != nullptr && target->GetOwner() != ship.GetOwner() &&
           ship.nMovesLeft >= ship.GetTileDistanceToPoint(target->GetPosition(), kMetricChebyshev);
}

// The attack target the view follows: the target ship when alive and reachable (and counted),
// else the target object when reachable; null when neither.
const XRObject* AttackTarget(const classStarShip& ship, bool countTargetShip) {
    const classStarShip* targetShip = ship.pTargetShip;
    if (countTargetShip && targetShip != nullptr && IsAlive(*targetShip) && CanReachForeignTarget(ship, targetShip)) {
        return targetShip;
    }
    const XRObject* object = ship.GetOrderTarget();
    return CanReachForeignTarget(ship, object) ? object : nullptr;
}

// Marked on the map, then the interface's selection as the driver's.
void SelectOnMap(classStarShip* ship) {
    MapViewHooks().SelectMapObject(ship);
    TurnHooks().SelectShipOnMap(ship);
}

void ScrollMapTo(const XRObject& target) {
    const Vec3& at = target.GetPosition();
    TurnHooks().ScrollMapToPoint(at.x, at.y, at.z);
}
} // namespace

// A null entry first; then by owner, then sector column, then sector row.
bool CompareMoveOrder(const classStarShip* a, const classStarShip* b) {
    if (a == nullptr || b == nullptr) {
        return a == nullptr && b != nullptr;
    }
    if (a->GetOwner() != b->GetOwner()) {
        return a->GetOwner() < b->GetOwner();
    }
    if (a->GetSectorX() != b->GetSectorX()) {
        return a->GetSectorX() < b->GetSectorX();
    }
    return a->GetSectorY() < b->GetSectorY();
}

namespace {
// The move order with the ship id as the last key, so that the sorted queue is the same on every
// run (the order alone leaves ships of one sector in no particular order).
void SortMoveQueue(std::deque<classStarShip*>& queue) {
    std::stable_sort(queue.begin(), queue.end(), [](const classStarShip* a, const classStarShip* b) {
        if (CompareMoveOrder(a, b)) {
            return true;
        }
        if (CompareMoveOrder(b, a) || a == nullptr || b == nullptr) {
            return false;
        }
        return a->GetId() < b->GetId();
    });
}
} // namespace

void classGalaxy::RebuildMoveQueue() {
    for (classStarShip* ship : groupOrderList) {
        if (ship != nullptr && ship != activeShip) {
            ship->SetSelected(0);
        }
    }
    groupOrderList.clear();
    moveQueue.clear();
    stoppedMovePass = {};
    std::deque<classStarShip*> autopilot;
    if (turnPhase == 0) {
        for (QVLinkedList* node = shipList; node != nullptr; node = node->GetNext()) {
            auto* ship = static_cast<classStarShip*>(node);
            if (ship->GetOwner() != g_currentPlayer || !ship->CanMove()) {
                continue;
            }
            if (ship->HasOrders() || ship->bOnTradeRoute || ship->bSectorSweep) {
                ship->bAutoPilot = 1;
                autopilot.push_back(ship);
            } else {
                moveQueue.push_back(ship);
            }
            ship->SetCycleMark(false);
        }
    } else {
        for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
            classCivilization* civ = civs[static_cast<size_t>(slot)];
            if (slot != g_currentPlayer && civ != nullptr) {
                civ->FormNewFleets();
            }
        }
        for (QVLinkedList* node = shipList; node != nullptr; node = node->GetNext()) {
            auto* ship = static_cast<classStarShip*>(node);
            if (ship->GetOwner() == g_currentPlayer) {
                continue;
            }
            if (ship->pOrbitPlanet != nullptr && ship->HasOrders()) {
                if (ship->GetOrderTarget() == ship->pOrbitPlanet) {
                    ship->ClearOrders(1);
                } else {
                    ship->pOrbitPlanet->RemoveOrbitingShip(ship);
                }
            }
            if (ship->CanMove()) {
                moveQueue.push_back(ship);
            }
        }
    }
    SortMoveQueue(autopilot);
    SortMoveQueue(moveQueue);
    moveQueue.insert(moveQueue.end(), autopilot.begin(), autopilot.end());
}

int32_t classGalaxy::SelectShip(classStarShip* ship) {
    movingShip = nullptr;
    if (ship != nullptr && !HasHoldFlag(*ship) && !CanMoveOrIsUnderWay(*ship)) {
        return 0;
    }
    if (autoTurn != 0) {
        if (ship == nullptr) {
            if (handMovedThisTurn && turnPhase == 0 && endTurnRequested == 0) {
                RequestNextTurn();
            }
        } else if (ship->bAutoPilot == 0) {
            handMovedThisTurn = 1;
        }
    }
    movingShip = ship;
    if (ship == nullptr) {
        TurnHooks().ShowNoShipSelected();
        return 0;
    }
    ship->PrepareMove();
    const DriverOptions options = DriverOptions::Read();
    if (IsHuman(ship) && !ship->IsSelected() && (ship->bAutoPilot == 0 || options.watchAutoPilot) &&
        !ship->bOnTradeRoute) {
        SelectOnMap(ship);
    }
    return 1;
}

classStarShip* classGalaxy::SelectNextShip() {
    std::erase_if(moveQueue, [](classStarShip* ship) { return ship == nullptr || !CanMoveOrIsUnderWay(*ship); });
    std::erase_if(groupOrderList, [this](classStarShip* ship) {
        if (ship != nullptr && ship->CanMove()) {
            return false;
        }
        if (ship != nullptr && ship != activeShip) {
            ship->SetSelected(0);
        }
        return true;
    });
    if (movingShip != nullptr && IsCivsTurnPhase(movingShip->GetOwner())) {
        if (turnPhase == 2 && !movingShip->HasOrders() && movingShip->PrepareMove() == 1) {
            movingShip->nMovesLeft = 0;
        }
        classStarShip* choice = nullptr;
        if (movingShip->CanMove()) {
            choice = movingShip;
        } else if (!groupOrderList.empty()) {
            choice = groupOrderList.front();
            if (choice != activeShip && !choice->bOnTradeRoute) {
                SelectOnMap(choice);
            }
        } else {
            choice = FindNearestMovableShip(movingShip, 0);
        }
        if (choice != nullptr) {
            return choice;
        }
    }
    if (!groupOrderList.empty()) {
        classStarShip* first = groupOrderList.front();
        if (first != activeShip) {
            SelectOnMap(first);
        }
        if (first != nullptr) {
            return first;
        }
    }
    if (activeShip != nullptr && IsCivsTurnPhase(activeShip->GetOwner()) && CanMoveOrIsUnderWay(*activeShip) &&
        (activeShip->bAutoPilot == 0 || endTurnRequested)) {
        return activeShip;
    }
    if (!moveQueue.empty()) {
        classStarShip* first = moveQueue.front();
        if (first == movingShip || (first->bAutoPilot != 0 && endTurnRequested == 0)) {
            return nullptr;
        }
        return first;
    }
    return nullptr;
}

classStarShip* classGalaxy::FindNearestMovableShip(classStarShip* from, int32_t markVisited) {
    if (from == nullptr) {
        return nullptr;
    }
    if (markVisited) {
        from->SetCycleMark(true);
    }
    classStarShip* sameSector = nullptr;
    classStarShip* otherSector = nullptr;
    classStarShip* visited = nullptr;
    int32_t sameDistance = std::numeric_limits<int32_t>::max();
    int32_t otherDistance = std::numeric_limits<int32_t>::max();
    for (classStarShip* ship : moveQueue) {
        if (ship == nullptr || ship == from || !IsAlive(*ship) || ship->IsStarbase() || ship->bOnTradeRoute ||
            (ship->bAutoPilot != 0 && endTurnRequested == 0)) {
            continue;
        }
        const int32_t distance = ship->GetDistanceTo(from, kMetricChebyshev);
        const bool same = ship->GetSectorX() == from->GetSectorX() && ship->GetSectorY() == from->GetSectorY();
        classStarShip*& best = same ? sameSector : otherSector;
        int32_t& bestDistance = same ? sameDistance : otherDistance;
        if (distance < bestDistance) {
            if (markVisited && ship->HasCycleMark()) {
                if (visited == nullptr) {
                    visited = ship;
                }
                continue;
            }
            best = ship;
            bestDistance = distance;
        }
    }
    if (sameSector != nullptr) {
        return sameSector;
    }
    if (otherSector != nullptr) {
        return otherSector;
    }
    for (classStarShip* ship : moveQueue) {
        if (ship != nullptr) {
            ship->SetCycleMark(false);
        }
    }
    if (markVisited) {
        from->SetCycleMark(true);
    }
    return visited;
}

void classGalaxy::KeepOrReplaceMovingShip() {
    if (movingShip != nullptr && CanMoveOrIsUnderWay(*movingShip) && IsCivsTurnPhase(movingShip->GetOwner()) &&
        (turnPhase != 2 || movingShip->HasOrders())) {
        return;
    }
    if (movingShip != nullptr && movingShip->nMovesLeft <= 0 && !CanMoveOrIsUnderWay(*movingShip)) {
        RemoveFromMoveQueue(movingShip);
    }
    const bool keepStandby = movingShip != nullptr && !movingShip->bSentry && !movingShip->bGuard &&
                             movingShip->bSurveyExhausted && movingShip->bImproveExhausted;
    if (keepStandby) {
        return;
    }
    if (movingShip == nullptr || !HasHoldFlag(*movingShip) || TurnHooks().IsDriverSelection()) {
        SelectShip(SelectNextShip());
    }
}

void classGalaxy::ShowAttackView() {
    if (g_computerTestGame || movingShip == nullptr || movingShip->CanTrade()) {
        return;
    }
    const DriverOptions options = DriverOptions::Read();
    if (!options.viewAttacks || !options.showShipBattles) {
        return;
    }
    const XRObject* target = AttackTarget(*movingShip, true);
    if (target != nullptr && (IsHuman(movingShip) || IsHuman(target))) {
        ScrollMapTo(*target);
    }
}

namespace {
// One computer ship's step in a pass of the computer moves: shown on the map where the player
// watches, carried out at once otherwise.
void StepComputerShip(classStarShip& ship, const DriverOptions& options, float frameTime, bool& animated,
                      bool& stoppedOnTheWay) {
    if (!g_bPreventMoveShip && !g_computerTestGame && options.showShipBattles && !ship.CanTrade()) {
        const XRObject* target = AttackTarget(ship, options.viewAttacks);
        if (target != nullptr && (IsHuman(&ship) || IsHuman(target))) {
            ScrollMapTo(*target);
            ship.AnimateMove(frameTime);
            animated = true;
        }
    }
    if (animated || g_bPreventMoveShip) {
        return;
    }
    if (options.watchEnemyShips) {
        const bool hidden = ship.IsHidden(g_currentPlayer) != 0;
        if (!hidden && !ship.bOnTradeRoute) {
            SelectOnMap(&ship);
        } else if (hidden && ship.IsSelected()) {
            MapViewHooks().DeselectShip(&ship);
        }
    }
    if (ship.CheckOnScreen(g_currentPlayer) == 0) {
        // A shown battle stopped the move on the way: the ship keeps its path to go on after it.
        if (ship.ExecuteMove() == 0 && !g_bPreventMoveShip) {
            ship.ClearPath(true);
        }
        stoppedOnTheWay = g_bPreventMoveShip != 0;
    } else {
        ship.AnimateMove(frameTime);
    }
}

// Keeps a pass that a shown battle stopped at the ship at index, to go on once the battle ends.
void StopMovePass(classGalaxy& galaxy, classGalaxy::ComputerMovePass pass, size_t index, classStarShip* ship,
                  bool prepared, bool midMove = false) {
    pass.index = index;
    pass.ship = ship;
    pass.prepared = prepared;
    pass.midMove = midMove;
    galaxy.stoppedMovePass = pass;
    galaxy.movingShip = nullptr;
}
} // namespace

int32_t classGalaxy::PlayComputerMoves(float frameTime) {
    ScopedTurnTiming timing(TurnTimingKind::Playback);
    const DriverOptions options = DriverOptions::Read();
    // A pass a shown battle stopped goes on with the ship that fought; otherwise a new pass begins.
    ComputerMovePass pass = stoppedMovePass;
    stoppedMovePass = {};
    if (pass.ship == nullptr) {
        pass.size = moveQueue.size();
    }
    for (size_t i = pass.index; i < pass.size && i < moveQueue.size(); ++i) {
        classStarShip* ship = pass.ship;
        bool prepared = pass.prepared;
        bool stoppedOnTheWay = false;
        const bool midMove = pass.midMove;
        pass.ship = nullptr;
        pass.prepared = false;
        pass.midMove = false;
        if (ship != nullptr) {
            movingShip = ship;
            // The move the battle stopped goes on as it would after a battle settled at once.
            if (midMove && ship->ResumeMoveAfterBattle() == 0 && !g_bPreventMoveShip) {
                ship->ClearPath(true);
            }
            stoppedOnTheWay = midMove && g_bPreventMoveShip != 0;
        } else {
            if (g_bPreventMoveShip) {
                break;
            }
            ship = moveQueue[i];
            movingShip = ship;
            if (ship != nullptr && IsHuman(ship)) {
                ship->nMovesLeft = 0;
                continue;
            }
            if (ship == nullptr || !CanMoveOrIsUnderWay(*ship)) {
                continue;
            }
            if (ship->GetOwner() != movingCivilization) {
                if (pass.handled > 0) {
                    break;
                }
                movingCivilization = ship->GetOwner();
            }
            ++pass.handled;
            StepComputerShip(*ship, options, frameTime, pass.animated, stoppedOnTheWay);
        }
        // A battle the step started is shown: the ship prepares its next move once the battle's
        // outcome is in, as it does after a battle settled at once.
        if (!prepared && g_bPreventMoveShip) {
            StopMovePass(*this, pass, i, ship, false, stoppedOnTheWay);
            return 1;
        }
        if (!prepared && ship->GetPathHead() == nullptr && ship->PrepareMove() == 1) {
            ship->nMovesLeft = 0;
            ship->ClearOrders(1);
        }
        if (g_bPreventMoveShip) {
            StopMovePass(*this, pass, i, ship, true);
            return 1;
        }
        if (!CanMoveOrIsUnderWay(*ship)) {
            moveQueue[i] = nullptr;
            movingShip = nullptr;
        } else {
            ++pass.stillMoving;
        }
        if (TurnHooks().IsPopupShowing() && !g_computerTestGame) {
            return 1;
        }
        if (pass.animated) {
            break;
        }
    }
    if (pass.stillMoving > 0) {
        return 1;
    }
    ++movingCivilization;
    if (movingCivilization == g_currentPlayer) {
        ++movingCivilization;
    }
    if (movingCivilization >= kMaxCivs) {
        movingCivilization = 0;
        moveQueue.clear();
    }
    return 1;
}

void classGalaxy::PlayerShipStep(float frameTime) {
    ScopedTurnTiming timing(TurnTimingKind::Playback);
    classStarShip* ship = movingShip;
    const DriverOptions options = DriverOptions::Read();
    const int32_t movesBefore = ship->nMovesLeft;
    const Vec3 positionBefore = ship->GetPosition();
    const bool standsReady = !ship->HasOrders() && ship->nMovesLeft > 0 && ship->IsActive() && IsAlive(*ship) &&
                             !ship->IsStarbase() && !ship->bOnTradeRoute;
    if (endTurnRequested && !options.loseRemainingMoves) {
        TurnHooks().SetMovesPendingIndicator(standsReady ? 0 : 1);
    }
    if (ship->HasOrders() || ship->GetPathHead() != nullptr) {
        if (ship->CheckOnScreen(g_currentPlayer) == 0) {
            ship->ExecuteMove();
        } else {
            ship->AnimateMove(frameTime);
        }
    }
    // A ship stopped again and again within one turn (its destination stops it and its orders or
    // its automation choose that destination again) rests until the next turn, as a move played
    // off screen does, instead of holding the turn for good.
    if (ship->IsStopped() && ship->nBlockedMoves >= kMaxPathPlansPerTurn && ship->nMovesLeft > 0 &&
        !ship->HasStartedStep()) {
        ship->nMovesLeft = 0;
        if (ship->bOnTradeRoute) {
            ship->ClearPath(true);
        } else {
            ship->ClearOrders(1);
        }
        return;
    }
    if (ship->GetPathHead() == nullptr && ship->PrepareMove() == 1) {
        ship->ClearOrders(1);
        if (ship->HasAutomaticMode() && !ship->bAutoImprove && !ship->bSurveyExhausted) {
            ship->ClearAutomation();
        }
        auto next = std::find_if(groupOrderList.begin(), groupOrderList.end(), [](classStarShip* member) {
            return member != nullptr && (member->GetPathHead() != nullptr || member->HasOrders());
        });
        if (next != groupOrderList.end()) {
            if (ship->nMovesLeft <= 0 && !CanMoveOrIsUnderWay(*ship)) {
                RemoveFromMoveQueue(ship);
            }
            SelectShip(*next);
            return;
        }
    }
    if (endTurnRequested && !ship->HasOrders() && ship->IsActive() && IsAlive(*ship)) {
        if (options.loseRemainingMoves) {
            ship->nMovesLeft = 0;
            return;
        }
        if (ship->nMovesLeft > 0 && !ship->IsStarbase() && !ship->bOnTradeRoute) {
            TurnHooks().SetMovesPendingIndicator(0);
            const bool moved = ship->nMovesLeft < movesBefore || ship->GetPosition().x != positionBefore.x ||
                               ship->GetPosition().y != positionBefore.y;
            // The ship holds the turn until it is given orders or rests (Skip, which acts on the
            // selected ship): the player is shown which ship that is as it begins to wait, also
            // when its orders ended on an earlier frame without a move (a war question answered
            // "no" at an enemy colony), and once only, so that the player may then look elsewhere.
            const bool beginsToWait = turnHoldingShipId != ship->GetId();
            turnHoldingShipId = ship->GetId();
            if ((moved || beginsToWait) && !ship->bAutoImprove && !ship->bAutoSurvey) {
                SelectOnMap(ship);
            }
        }
    }
}

int32_t classGalaxy::DriveShipMoves(float frameTime) {
    // A pass of the computer moves that a shown battle stopped goes on first: nothing is chosen or
    // prepared in between, as nothing is when the battle is settled at once.
    if (turnPhase == 2 && stoppedMovePass.ship != nullptr) {
        return PlayComputerMoves(frameTime);
    }
    KeepOrReplaceMovingShip();
    TurnHooks().SetNextShipIndicator(HasNoShipAwaitingOrders() == 0);
    ShowAttackView();
    if (movingShip == nullptr || !CanMoveOrIsUnderWay(*movingShip)) {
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
    if (turnPhase == 2) {
        return PlayComputerMoves(frameTime);
    }
    if (turnPhase == 0 && movingShip != nullptr) {
        PlayerShipStep(frameTime);
    }
    return 1;
}
