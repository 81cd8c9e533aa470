// Carrying out a ship's planned path: preparing the move (re-aiming at moving targets and planning
// for automation, computer players and freighters), stepping through it within one call, jumping
// ships the human player cannot see, and animating ships on screen frame by frame.
#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Core/TurnTimings.h"
#include "Foundation/DebugLog.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Ships/ShipWorld.h"
#include "Ships/StarShip.h"
#include "Ships/TradeRoute.h"

#include <cmath>

// Moves a ship along the linked steps at pPathHead until its moves run out, something stops it or
// it arrives. ExecuteMove has PrepareMove supply a missing path, then sends the ship through
// MoveHidden or through MoveAlongPath, which repeats MoveOneTile; AnimateMove plays the same steps
// over many frames and ends each in FinishAnimatedStep. These share nMovesLeft, the kStarted flag
// that marks a step as already paid for, and bRelocated, which says the ship was placed elsewhere
// while a tile was handled. A nonzero g_bPreventMoveShip keeps ExecuteMove from starting and makes
// MoveOneTile fail, which ends the loop in MoveAlongPath.
int32_t g_bPreventMoveShip = 0;

void ResetShipGlobals() {
    g_bPreventMoveShip = 0;
}

namespace {
constexpr float kTwoPi = 6.28318530717958f;
// Serves two units: radians when AnimateMove compares headings, and map units when it decides that
// a step has no distance left.
constexpr float kAngleTolerance = 0.0001f;

// The angle from one heading to another, folded into -pi..pi.
float AngleTo(float from, float to) {
    float difference = to - from;
    // Folding gives the shorter way round: from 6.0 to 0.2 the raw difference is -5.8, and adding
    // a full turn makes it about 0.48, a small turn forward instead of nearly a full circle back.
    while (difference > kShipHalfTurn) {
        difference -= kTwoPi;
    }
    while (difference < -kShipHalfTurn) {
        difference += kTwoPi;
    }
    return difference;
}

// Brings a heading into the range from 0 up to but not including a full turn, so 6.5 becomes about
// 0.217. AnimateMove needs this because it adds a signed turn to the heading on every turning
// frame.
float WrapAngle(float angle) {
    while (angle < 0.0f) {
        angle += kTwoPi;
    }
    while (angle >= kTwoPi) {
        angle -= kTwoPi;
    }
    return angle;
}

// The facing whose heading is the step's heading (0 when none matches).
int32_t FacingOfHeading(float heading) {
    for (int32_t direction = 0; direction < 8; ++direction) {
        // The comparison is exact, so the heading has to be the very value held in
        // kShipDirections; one that differs by a rounding error falls through to facing 0.
        if (kShipDirections[direction].heading == heading) {
            return direction;
        }
    }
    return 0;
}

Vec3 Plus(const Vec3& a, const Vec3& b) {
    return Vec3{a.x + b.x, a.y + b.y, a.z + b.z};
}

// Tiles are 100 units wide and the division drops the remainder, so x values 120 and 180 share
// tile 1 while 200 is already tile 2.
bool IsSameMapTile(const Vec3& a, const Vec3& b) {
    return static_cast<int32_t>(a.x) / 100 == static_cast<int32_t>(b.x) / 100 &&
           static_cast<int32_t>(a.y) / 100 == static_cast<int32_t>(b.y) / 100;
}

// A freighter with no path along its route: it heads for the route's next end again, restarts from
// the source when no path leads there, and is lost when it has no route at all.
int32_t PrepareRouteAgain(classStarShip& ship) {
    ship.ClearOrders(0);
    classGalaxy* galaxy = GetGalaxy();
    classCivilization* owner = galaxy != nullptr ? galaxy->GetCivilization(ship.GetOwner()) : nullptr;
    classTradeRoute* route = owner != nullptr ? owner->FindTradeRouteByFreighter(&ship) : nullptr;
    if (route == nullptr) {
        DebugMessage("%s has no trade route.", ship.GetName().c_str());
        ship.nFreighterLosses = 3;
        ship.Destroy(1);
        return 1;
    }
    if (classPlanet* next = route->currentEnd) {
        // Off its route's one path (pushed aside, or the path changed under it): it heads for the
        // end it was going to, and when no path leads there the route starts it again from the
        // source.
        ship.pTargetPlanet = next;
        ship.SetDestination(next->GetPosition(), false);
        if (ship.PlotPathToDestination() != 0) {
            route->RestartFreighter();
            if (ship.GetPathHead() != nullptr) {
                // MoveAlongPath does not begin an unstarted step without moves, so the restarted
                // freighter is given one to set out with in this call.
                ship.nMovesLeft = 1;
            }
        }
    } else {
        DebugMessage("%s has corrupt trade route.", ship.GetName().c_str());
    }
    if (ship.GetOwner() == g_currentPlayer && ship.HasOrders() && ship.GetPathHead() != nullptr) {
        // With bAIMove set, ReplanAfterBlock looks for another path when the ship is blocked;
        // without it a human player's ship would lose its orders there.
        ship.bAIMove = 1;
        return 0;
    }
    return ship.GetPathHead() == nullptr ? 1 : 0;
}

} // namespace

// True when no automatic mode and no bAIMove drives the ship. Trade routes are not covered, so
// PrepareMove tests bOnTradeRoute beside it.
bool classStarShip::HumanIdle() const {
    return !bAIMove && !bAutoSurvey && !bAutoAttack && !bAutoRetreat && !bSectorSweep && !bAutoImprove;
}

bool classStarShip::DropOrdersToVanishedTargets() {
    const XRObject* targets[] = {pTargetShip,          pTargetPlanet,     pTargetResource,   pTargetAnomaly,
                                 pTargetAsteroidField, pTargetMiningBase, pTargetRallyPoint, pTargetCrystal};
    for (const XRObject* target : targets) {
        // One destroyed target is enough to drop all the orders. The id is logged before
        // ClearOrders, while the pointer is still known to name the target.
        if (target != nullptr && target->IsDestroyed()) {
            DebugMessage("Ship %s: the object its orders name (id %d) no longer exists; orders dropped",
                         GetName().c_str(), target->GetId());
            ClearOrders(1);
            return true;
        }
    }
    return false;
}

// Returns 1 when ExecuteMove must stop and 0 when it may go on. A 0 does not promise a path: a
// human player's ship with no orders also gets 0, and the move loop then finds nothing to walk.
// The order of the tests matters, since player orders, upgrades and truck jobs are settled before
// the vanished-target test, and freighters before the general planning.
int32_t classStarShip::PrepareMove() {
    const bool human = IsHumanPlayers();
    if (human && HumanIdle() && !bOnTradeRoute && (HasOrders() || pPathHead != nullptr)) {
        // The player's destination without a path (a saved game keeps no paths) is planned here:
        // otherwise the ship would keep its moves and its turn would wait on it for good. A
        // destination no path reaches drops the orders.
        if (pPathHead == nullptr && PlotPathToDestination() != 0) {
            return pPathHead == nullptr ? 1 : 0;
        }
        return 0;
    }
    if (nUpgradeTurns > 0 || nTruckJobTurns > 0) {
        return 0;
    }
    if (IsDestroyed()) {
        return 1;
    }
    if (DropOrdersToVanishedTargets()) {
        return 1;
    }
    if (bOnTradeRoute) {
        if (pPathHead != nullptr) {
            return 0;
        }
        if (PlotPathToDestination() == 0) {
            if (human) {
                bAIMove = 1;
            }
            return 0;
        }
        return PrepareRouteAgain(*this);
    }
    UnstickFromStack();
    const CSectorMapper* mapper = GetSectorMapper();
    // Plans the path and keeps bAIMove in step with the result: cleared when no path is found, set
    // for a human player's ship when one is.
    auto plotted = [&]() {
        if (PlotPathToDestination() != 0) {
            bAIMove = 0;
            return 1;
        }
        if (human) {
            bAIMove = 1;
        }
        return 0;
    };
    const bool orders = HasOrders();
    if (orders && IsPositionInRange(static_cast<int32_t>(pDestinationCursor->GetPosition().x),
                                    static_cast<int32_t>(pDestinationCursor->GetPosition().y), false)) {
        nMoveMode = kMovePathCost;
        // Copied before SetDestination moves the cursor, so that the comparison below can tell
        // whether the target ship has moved since the last plan. If it has, the path is planned
        // again even when one exists; if it has not, an existing path is kept.
        const Vec3 remembered = pDestinationCursor->GetPosition();
        if (pTargetShip != nullptr) {
            if (pTargetShip->nHitPoints <= 0 || pTargetShip->IsDestroyed()) {
                ClearOrders(1);
                return 1;
            }
            SetDestination(pTargetShip->GetPosition(), true);
            if (!Vec3NearlyEqual(remembered, pDestinationCursor->GetPosition())) {
                if (mapper == nullptr || !mapper->IsPositionInMap(pDestinationCursor->GetPosition())) {
                    ClearOrders(1);
                    return 1;
                }
                return plotted();
            }
            return pPathHead != nullptr ? 0 : plotted();
        }
        if (pPathHead != nullptr) {
            return 0;
        }
        if (PlotPathToDestination() == 0) {
            if (human) {
                bAIMove = 1;
            }
            return 0;
        }
        // An automatic mode gets a second chance: its unreachable goal is dropped and the mode may
        // choose another before the ship gives up.
        if (HasAutomaticMode()) {
            ClearOrders(1);
            ResumeAutomation();
            // The automation's new destination gets its path here, as when a mode resumes without
            // orders: a sweep that reached its tile would otherwise be switched off.
            if (HasOrders() && (pPathHead != nullptr || PlotPathToDestination() == 0)) {
                if (human) {
                    bAIMove = 1;
                }
                return 0;
            }
        }
        ClearOrders(1);
        // The mode is switched off here except for a ship with bAutoImprove or bSurveyExhausted,
        // which keeps it although no path was found this time.
        if (!bAutoImprove && !bSurveyExhausted) {
            ClearAutomation();
        }
        bAIMove = 0;
        return 1;
    }
    if (orders) {
        XRObject* aim = nullptr;
        // Reached when the cursor lies out of range although orders exist, so the place is taken
        // from the target itself. The first target set in this order wins: a ship with both a
        // planet and a mining base aims at the planet.
        for (XRObject* target : {static_cast<XRObject*>(pTargetShip), static_cast<XRObject*>(pTargetPlanet),
                                 pTargetAnomaly, pTargetRallyPoint, pTargetAsteroidField, pTargetMiningBase}) {
            if (target != nullptr) {
                aim = target;
                break;
            }
        }
        if (aim != nullptr) {
            if (IsPositionInRange(static_cast<int32_t>(aim->GetPosition().x),
                                  static_cast<int32_t>(aim->GetPosition().y), false)) {
                SetDestination(aim->GetPosition(), false);
            }
        } else {
            ClearOrders(1);
            ResumeAutomation();
        }
        // An x of exactly -1 stands for a cursor with no destination, so there is nothing to plan
        // towards.
        if (pDestinationCursor->GetPosition().x == -1.0f) {
            bAIMove = 0;
            return 1;
        }
        return plotted();
    }
    if (!HasAutomaticMode()) {
        if (human) {
            return 0;
        }
        if (nAIAssignment == kNoAssignment) {
            return pPathHead == nullptr ? 1 : 0;
        }
        ExecuteAICommand(static_cast<uint32_t>(nAIAssignment));
        // The assignment counts as carried out here if it left a path; orders that came without
        // one are cleared and the ship stays where it is.
        if (pPathHead != nullptr) {
            return 0;
        }
        ClearOrders(1);
        return pPathHead == nullptr ? 1 : 0;
    }
    if (pPathHead != nullptr) {
        return 0;
    }
    ResumeAutomation();
    if (HasOrders() && (pPathHead != nullptr || PlotPathToDestination() == 0)) {
        if (human) {
            bAIMove = 1;
        }
        return 0;
    }
    if (!bAutoImprove && !bSurveyExhausted) {
        ClearAutomation();
    }
    ClearOrders(1);
    return pPathHead == nullptr ? 1 : 0;
}

int32_t classStarShip::ExecuteMove() {
    // A ship that is not active may still move when nFreighterLosses is not 0.
    if (g_bPreventMoveShip || (!IsActive() && nFreighterLosses == 0) || bSentry || bGuard) {
        return 0;
    }
    if (pPathHead == nullptr && PrepareMove() == 1) {
        return 0;
    }
    if (!IsHumanPlayers() && IsHidden(g_currentPlayer)) {
        // The result is also nonzero when the last hidden tile was blocked or the path left the
        // map, not just when the ship came into view. In those cases the ship normally goes on to
        // MoveAlongPath below, unless it is already on screen.
        const int32_t cameIntoView = MoveHidden();
        UpdateSensorCoverage(0);
        if (!cameIntoView) {
            return 0;
        }
        if (GetOnScreenCache()) {
            return 1;
        }
    }
    nMoveMode = kMoveInstantEnter;
    return MoveAlongPath(false);
}

int32_t classStarShip::ResumeMoveAfterBattle() {
    // Passing true makes the loop treat its first pass as a failed step without calling
    // MoveOneTile, so the limit on blocked moves is checked before the ship tries again.
    return MoveAlongPath(true);
}

int32_t classStarShip::MoveAlongPath(bool stepFailed) {
    // A step that met a battle failed; the move goes on from there once the battle is over.
    while (stepFailed || (pPathHead != nullptr && (nMovesLeft > 0 || HasStartedStep()))) {
        const bool failed = stepFailed || !MoveOneTile();
        stepFailed = false;
        if (failed) {
            if (g_bPreventMoveShip) {
                return 0;
            }
            // A failed step may leave a freshly planned path, so the loop could go on being
            // blocked and planning again. This limit ends it by taking the remaining moves.
            if (nBlockedMoves >= kMaxPathPlansPerTurn) {
                nMovesLeft = 0;
                // A freighter keeps its route and tries again next turn.
                if (bOnTradeRoute) {
                    ClearPath(true);
                } else {
                    ClearOrders(1);
                }
                return 0;
            }
            continue;
        }
        if (ShouldShowMove()) {
            return 1;
        }
    }
    if (!pDestinationCursor || !GetSectorMapper() ||
        !GetSectorMapper()->IsPositionInMap(pDestinationCursor->GetPosition()) ||
        GetDistanceTo(pDestinationCursor.get(), kMetricChebyshev) != 0) {
        return 0;
    }
    // Construction runs while the ship's orders still stand; they are cleared or replaced just
    // after.
    ExecuteArrivalConstruction();
    if (bSectorSweep) {
        SectorSweepStep();
    } else {
        ClearOrders(1);
    }
    return 0;
}

void classStarShip::ExecuteArrivalConstruction() {
    if (!IsHumanPlayers() && CanConstructStarbase()) {
        ExecuteConstructOrder(nullptr, nullptr);
    }
}

// Returns 0 when the step failed and MoveAlongPath has to decide what comes next. It returns 1
// when the step is over, which includes orders dropped at the map edge and a ship that was lost
// while entering the tile.
int32_t classStarShip::MoveOneTile() {
    if (pPathHead == nullptr || g_bPreventMoveShip) {
        return 0;
    }
    const CSectorMapper* mapper = GetSectorMapper();
    const Vec3 next = Plus(GetPosition(), pPathHead->displacement);
    if (mapper == nullptr || !mapper->IsPositionInMap(next)) {
        DebugMessage("Ship %s owned by Player %lu moving out of bounds.", GetName().c_str(),
                     static_cast<unsigned long>(GetOwner()));
        ClearOrders(1);
        SnapToTileCenter();
        return 1;
    }
    // Read before CheckNextStep, which can handle tile contents and throw away the path that holds
    // this heading.
    const int32_t facing = FacingOfHeading(pPathHead->heading);
    if (CheckNextStep(kMoveInstantEnter) != 0) {
        return 0;
    }
    if (nHitPoints <= 0 || IsDestroyed()) {
        return 1;
    }
    // When handling the tile already placed the ship somewhere, setting the planned position would
    // undo that.
    if (!bRelocated) {
        SetPosition(next);
    }
    SnapToTileCenter();
    SetFacing(facing);
    // A started step was charged by AnimateMove, so it costs nothing here. With 1 move left an
    // unstarted step leaves 0, and a started one leaves 1.
    if (pPathHead != nullptr && !(pPathHead->flags & ShipPathStep::kStarted)) {
        nMovesLeft = std::max(nMovesLeft - 1, 0);
    }
    bRelocated = 0;
    UpdateSector();
    UpdateSensorCoverage(0);
    PopPathStep();
    // The path ended short of the goal while moves remain, so a new one is planned at once and the
    // loop in MoveAlongPath can continue in the same call.
    if (HasOrders() && pPathHead == nullptr && nMovesLeft > 0) {
        PlotPathToDestination();
    }
    return 1;
}

// Returns 0 when the way is free and 1 when it is not. Without a path it looks at the ship's own
// tile, which happens when MoveHidden has used up every step. On a block the path is discarded and
// perhaps replaced, so callers must read pPathHead again afterwards.
int32_t classStarShip::CheckNextStep(int32_t mode) {
    const CSectorMapper* mapper = GetSectorMapper();
    const Vec3 ahead = pPathHead ? Plus(GetPosition(), pPathHead->displacement) : GetPosition();
    if (mapper == nullptr || !mapper->IsPositionInMap(ahead)) {
        ClearOrders(1);
        return 1;
    }
    nMoveMode = mode;
    const int32_t blocked = ProcessTileContents(ahead);
    // Replaces just the blocked bit and leaves the other stop flags as they were.
    nStopFlags = (nStopFlags & ~kShipStopBlocked) | (blocked ? kShipStopBlocked : 0u);
    if (!blocked) {
        return 0;
    }
    return ReplanAfterBlock(ahead);
}

// Returns 1 even when a new path was found, because the step that was tried did not happen; the
// caller starts again from pPathHead.
int32_t classStarShip::ReplanAfterBlock(const Vec3& blockedPosition) {
    ClearPath(true);
    if (IsHumanPlayers() && !bAIMove) {
        ClearOrders(1);
        return 1;
    }
    const CSectorMapper* mapper = GetSectorMapper();
    // A new path is sought when the goal lies more than one tile from the block. With the goal on
    // tile (5,5), a block at (3,5) is 2 away and leads to a new plan, while one at (4,5) is 1
    // away, so the ship stops with its orders kept and its path empty.
    if (pDestinationCursor && mapper != nullptr && mapper->IsPositionInMap(pDestinationCursor->GetPosition()) &&
        pDestinationCursor->GetTileDistanceToPoint(blockedPosition, kMetricChebyshev) > 1) {
        if (PlotPathToDestination() != 0) {
            ClearOrders(1);
        } else if (bOnTradeRoute && pPathHead != nullptr &&
                   IsSameMapTile(Plus(GetPosition(), pPathHead->displacement), blockedPosition)) {
            // The route has one path: planned again, it leads onto the tile that blocked the
            // freighter. It waits on its route for its next turn instead of planning again.
            ClearPath(true);
            nMovesLeft = 0;
        }
    }
    return 1;
}

// Walks the path on local copies of position and moves, handles the contents of the final tile
// alone, and then commits everything together. With 3 moves and four unstarted steps that stay
// hidden, the ship lands on the third tile and one step remains.
int32_t classStarShip::MoveHidden() {
    const CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr) {
        return 0;
    }
    nMoveMode = kMoveHiddenEnd;
    Vec3 position = GetPosition();
    int32_t moves = nMovesLeft;
    int32_t walked = 0;
    // Directions run from 0 to 7, so 8 means that no step has been walked.
    int32_t lastDirection = 8;
    bool cameIntoView = false;
    for (ShipPathStep* step = pPathHead; step != nullptr && (moves > 0 || (step->flags & ShipPathStep::kStarted));
         step = step->next) {
        // Overwritten on every pass, so it ends as the tile the last walked step left, not the
        // tile the ship started from.
        m_stampTileX = static_cast<int32_t>(position.x) / 100;
        m_stampTileY = static_cast<int32_t>(position.y) / 100;
        position = Plus(position, step->displacement);
        if (!mapper->IsPositionInMap(position)) {
            DebugMessage("Ship %s owned by Player %lu moving out of bounds.", GetName().c_str(),
                         static_cast<unsigned long>(GetOwner()));
            ClearOrders(1);
            SnapToTileCenter();
            return 1;
        }
        if (!(step->flags & ShipPathStep::kStarted)) {
            moves = std::max(moves - 1, 0);
        }
        lastDirection = step->direction;
        ++walked;
        // Coming into view stops the walk if moves are left to play the rest in sight; a ship that
        // has just spent its last move ends here anyway.
        if (moves > 0 && !IsPointHidden(position, g_currentPlayer)) {
            cameIntoView = true;
            break;
        }
    }
    if (walked == 0) {
        return 0;
    }
    // The walk has not set the position, charged the moves or removed steps yet. Returning 1 lets
    // ExecuteMove try the way again tile by tile, and the blocked flag is cleared so that it does
    // not carry over into that attempt.
    if (ProcessTileContents(position) != 0) {
        nStopFlags &= ~kShipStopBlocked;
        return 1;
    }
    if (lastDirection < 8) {
        SetFacing(lastDirection);
    }
    if (!bRelocated) {
        SetPosition(position);
    }
    bRelocated = 0;
    SnapToTileCenter();
    nMovesLeft = moves;
    // As many steps are removed as were walked, so that the path again begins at the ship's new
    // tile.
    for (int32_t i = 0; i < walked; ++i) {
        PopPathStep();
    }
    UpdateSector();
    CheckNextStep(kMoveInstantEnter);
    if (cameIntoView) {
        CheckOnScreen(g_currentPlayer);
    }
    if (pDestinationCursor && mapper->IsPositionInMap(pDestinationCursor->GetPosition()) &&
        GetDistanceTo(pDestinationCursor.get(), kMetricChebyshev) == 0) {
        ExecuteArrivalConstruction();
        ClearOrders(1);
    }
    return cameIntoView ? 1 : 0;
}

// Advances at most one step per call: a turn step rotates in place, and a move step first turns
// towards its heading and then travels. A step is checked and paid for once, on the frame it
// starts, and later frames continue it through kStarted.
int32_t classStarShip::AnimateMove(float seconds) {
    if (bSentry || bGuard) {
        return 0;
    }
    if (PopupHooks().IsGameInterfaceStarting()) {
        return 1;
    }
    if (pPathHead == nullptr) {
        return 0;
    }
    // A step shown on the map this frame: the End Turn benchmark counts the frames that play moves.
    AddTurnTiming(TurnTimingKind::Animation, 0);
    ShipPathStep* step = pPathHead;
    if (!(step->flags & ShipPathStep::kStarted)) {
        // If the way is blocked but a new path was planned, the next frame starts on that path. If
        // no path is left, the test for a null step below ends the move.
        if (step->kind == ShipPathStep::kKindMove && CheckNextStep(kMoveAnimatedEnter) != 0 && pPathHead != nullptr) {
            return 1;
        }
        if (bRelocated) {
            bRelocated = 0;
            return 1;
        }
        // Read again because CheckNextStep may have discarded the step taken above.
        step = pPathHead;
        if (step == nullptr || !HasOrders() || nMovesLeft <= 0) {
            return 0;
        }
        if (step->flags & ShipPathStep::kPause) {
            return 1;
        }
        bAnimated = 1;
        // The step's own cost is charged, where MoveOneTile charges 1. Setting kStarted right
        // after keeps the other move methods from charging for it again.
        nMovesLeft = std::max(nMovesLeft - step->cost, 0);
        step->flags |= ShipPathStep::kStarted;
        InterfaceHooks().RefreshSelectedShipPanel(this);
    }
    const float heading = GetRotation().y;
    const float turn = AngleTo(heading, step->heading);
    if (step->kind == ShipPathStep::kKindTurn) {
        if (std::fabs(turn) > kAngleTolerance) {
            const float most = fTurnRate * seconds;
            // The turn is capped at what the frame allows and ends exactly on the heading when
            // less remains: at a rate of 3 and a frame of 0.1 seconds, a turn of 1.0 advances by
            // 0.3, and one of 0.2 is completed.
            const float by = std::fabs(turn) < most ? turn : (turn < 0 ? -most : most);
            m_rotation.y = WrapAngle(heading + by);
            return 1;
        }
        SetFacing(step->direction);
        PopPathStep();
        MapViewHooks().NotifyMapViewObject(kNoticeMoved, this);
        return 0;
    }
    // A ship that is off screen skips the gradual turn and travels at once.
    if (GetOnScreenCache() && std::fabs(turn) > kAngleTolerance) {
        const float most = fTurnRate * seconds;
        const float by = std::fabs(turn) < most ? turn : (turn < 0 ? -most : most);
        m_rotation.y = WrapAngle(heading + by);
        return 1;
    }
    // Ships of other players travel twice as fast on the map. At speed 200 and 0.05 seconds a
    // human player's ship covers 10 units and another 20, cut to what the step has left so that it
    // cannot overshoot the tile.
    float distance = fTravelSpeed * seconds * (IsHumanPlayers() ? 1.0f : 2.0f);
    const float remaining = Vec3Length(step->displacement);
    if (distance > remaining) {
        distance = remaining;
    }
    Vec3 travel{};
    // A step with no length has no direction to normalize; travel stays zero and the step finishes
    // in this frame.
    if (remaining > 0.0f) {
        const Vec3 unit = Vec3Normalize(step->displacement);
        travel = Vec3{unit.x * distance, unit.y * distance, 0.0f};
    }
    const Vec3 next = Plus(GetPosition(), travel);
    const CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr || !mapper->IsPositionInMap(next)) {
        DebugMessage("Ship %s owned by Player %lu moving out of bounds.", GetName().c_str(),
                     static_cast<unsigned long>(GetOwner()));
        ClearOrders(1);
        SnapToTileCenter();
        return 1;
    }
    SetPosition(next);
    // The displacement always holds what is left of the step, so after 10 of 100 units it is 90.
    // Position plus displacement therefore still names the same goal tile, and MoveOneTile can
    // finish a step that was partly animated.
    step->displacement = Vec3{step->displacement.x - travel.x, step->displacement.y - travel.y, 0.0f};
    if (Vec3Length(step->displacement) > kAngleTolerance) {
        return 1;
    }
    FinishAnimatedStep();
    return 1;
}

void classStarShip::FinishAnimatedStep() {
    SnapToTileCenter();
    UpdateSector();
    PopPathStep();
    nMoveMode = kMoveStepEnded;
    const CSectorMapper* mapper = GetSectorMapper();
    // Decided before the tile's objects are asked, since their answer may change the ship's orders
    // or position.
    const bool arrived = pDestinationCursor && mapper != nullptr &&
                         mapper->IsPositionInMap(pDestinationCursor->GetPosition()) &&
                         GetDistanceTo(pDestinationCursor.get(), kMetricChebyshev) == 0;
    AskTileObjects(GetPosition(), TileQuestion::StepEnded);
    // Cleared so that the next AnimateMove call does not take a relocation from this step for one
    // of its own.
    bRelocated = 0;
    if (arrived && IsActive() && !bOnTradeRoute) {
        ExecuteArrivalConstruction();
        if (bSectorSweep) {
            // A sweeping, surveying or improving ship goes on to its next goal here, while other
            // arrivals lose their orders. Freighters are left out of this branch, so their orders
            // stay.
            SectorSweepStep();
        } else if (!bAutoSurvey && !bAutoImprove) {
            ClearOrders(1);
        } else {
            ResumeAutomation();
        }
    } else if (!arrived && HasOrders() && pPathHead == nullptr && nMovesLeft > 0) {
        PlotPathToDestination();
    }
    UpdateSensorCoverage(0);
}

bool classStarShip::ShouldShowMove() {
    // An open popup halts a human player's ship even off screen or without moves left; otherwise a
    // move is shown when the ship is on screen and still has moves to play.
    if (IsHumanPlayers() && PopupHooks().IsPopupOpen()) {
        return true;
    }
    return CheckOnScreen(g_currentPlayer) != 0 && nMovesLeft > 0;
}
