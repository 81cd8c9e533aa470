// A ship's destination, its planned path of single-tile steps (taken from one pool shared by the
// main thread and the computer players' thread, guarded by a lock), the step costs the path finder
// asks of the ship, and the searches for free tiles around it.
#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/QVPool.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GalaxyModule.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Ships/StarShip.h"
#include "Ships/TradeRoute.h"

#include <algorithm>
#include <mutex>
#include <new>

namespace {

static_assert(sizeof(ShipPathStep) <= 48, "a path step must fit the movement record pool's elements");

// The path-step pool is one for all ships; steps are taken and given back on the main thread and
// on the computer players' thread, so every use of the pool holds this lock.
std::mutex& PathStepPoolLock() {
    static std::mutex lock;
    return lock;
}

ShipPathStep* TakePathStep() {
    void* memory = nullptr;
    {
        std::lock_guard<std::mutex> lock(PathStepPoolLock());
        if (QVPool* pool = MovementRecordPool()) {
            memory = pool->Alloc();
        }
    }
    if (memory == nullptr) {
        DebugMessage("No memory for a ship path step.");
        return nullptr;
    }
    return new (memory) ShipPathStep();
}

void GiveBackPathStep(ShipPathStep* step) {
    if (step == nullptr) {
        return;
    }
    step->~ShipPathStep();
    std::lock_guard<std::mutex> lock(PathStepPoolLock());
    if (QVPool* pool = MovementRecordPool()) {
        pool->Free(step);
    }
}

// Puts the step at the front of the path, behind a step already under way.
void PutInFront(ShipPathStep*& head, ShipPathStep* step) {
    if (head != nullptr && (head->flags & ShipPathStep::kStarted)) {
        step->next = head->next;
        head->next = step;
    } else {
        step->next = head;
        head = step;
    }
}

constexpr int32_t kSearchFlags = kAStarStandardFlags;
// Search flag that asks the reactions as for an animated step rather than for a path cost.
constexpr int32_t kSearchAnimated = 0x20;

Vec3 TileCentre(int32_t column, int32_t row) {
    return Vec3{static_cast<float>(column * 100 + 50), static_cast<float>(row * 100 + 50), 0.0f};
}

int32_t ShipStepSign(int32_t value) {
    return (value > 0) - (value < 0);
}

} // namespace

bool classStarShip::HasOrders() const {
    const CSectorMapper* mapper = GetSectorMapper();
    const bool cursorOnMap =
        pDestinationCursor && mapper != nullptr && mapper->IsPositionInMap(pDestinationCursor->GetPosition());
    return cursorOnMap || GetOrderTarget() != nullptr;
}

bool classStarShip::SendToRallyPoint(XRObject* point, bool* leftOrbit) {
    if (leftOrbit != nullptr) {
        *leftOrbit = false;
    }
    ClearOrders(1);
    if (point == nullptr || !SetDestination(point->GetPosition(), true)) {
        return false;
    }
    if (classPlanet* orbit = pOrbitPlanet) {
        orbit->RemoveOrbitingShip(this);
        if (leftOrbit != nullptr) {
            *leftOrbit = true;
        }
    }
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy != nullptr && galaxy->IsCivsTurnPhase(GetOwner())) {
        galaxy->QueueShipMove(this);
    }
    pTargetRallyPoint = point;
    PlotPathToDestination();
    bAutoPilot = HasOrders() ? 1 : 0;
    return true;
}

bool classStarShip::OrderMoveTo(const Vec3& position, int32_t turn) {
    ClearOrders(1);
    if (HasAutomaticMode()) {
        ClearAutomation();
    }
    if (!SetDestination(position, true)) {
        return false;
    }
    PlotPathToDestination();
    nMoveOrderTurn = turn;
    return true;
}

bool classStarShip::SendHome() {
    ClearOrders(1);
    classPlanet* home = GetHomePlanet();
    if (home == nullptr || !SetDestination(home->GetPosition(), true)) {
        return false;
    }
    pTargetPlanet = home;
    PlotPathToDestination();
    bAutoPilot = HasOrders() ? 1 : 0;
    return true;
}

bool classStarShip::SetDestination(const Vec3& position, bool withinRange) {
    if (GetTileDistanceToPoint(position, kMetricChebyshev) == 0) {
        return false;
    }
    const int32_t column = static_cast<int32_t>(position.x) / 100;
    const int32_t row = static_cast<int32_t>(position.y) / 100;
    if (withinRange && !IsTileInRange(column, row, true)) {
        return false;
    }
    pDestinationCursor->MoveToTile(column, row);
    if (IsHumanPlayers() && !bOnTradeRoute) {
        pDestinationCursor->SetActive(1);
    }
    bSentry = 0;
    bGuard = 0;
    bAutoImprove = 0;
    MapViewHooks().NotifyMapViewObject(kNoticeMoved, pDestinationCursor.get());
    MapViewHooks().UpdateShipPathLine(this);
    return true;
}

bool classStarShip::SetDestinationAt(int32_t worldX, int32_t worldY) {
    const int32_t column = worldX / 100;
    const int32_t row = worldY / 100;
    if (GetDistanceToTile(column, row, kMetricChebyshev) == 0 || !IsTileInRange(column, row, true)) {
        return false;
    }
    pDestinationCursor->MoveToTile(column, row);
    if (IsHumanPlayers()) {
        pDestinationCursor->SetActive(1);
    }
    MapViewHooks().NotifyMapViewObject(kNoticeMoved, pDestinationCursor.get());
    MapViewHooks().UpdateShipPathLine(this);
    return true;
}

int32_t classStarShip::PlotPathToDestination() {
    if (!HasOrders() || !pDestinationCursor) {
        return 1;
    }
    return PlotPath(GetTileX(), GetTileY(), pDestinationCursor->GetTileX(), pDestinationCursor->GetTileY());
}

int32_t classStarShip::PathPlanningTileCount() const {
    const CSectorMapper* mapper = GetSectorMapper();
    return mapper ? mapper->GetTilesAcross() * mapper->GetTilesDown() : 0;
}

int32_t classStarShip::PlotPath(int32_t fromColumn, int32_t fromRow, int32_t toColumn, int32_t toRow) {
    if (bOnTradeRoute) {
        // A route's plan counts toward the turn's limit like any other: the route has one path, so
        // a freighter blocked on it would otherwise plan that same path again without end.
        ++nBlockedMoves;
        return PlotTradeRoutePath();
    }
    if (fromColumn == toColumn && fromRow == toRow) {
        ClearOrders(0);
        return 1;
    }
    CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr) {
        return 1;
    }
    // A new plan replaces the old one; a step already paid for stays in front.
    ClearPath(false);
    ++nBlockedMoves;
    nPathGoalX = toColumn;
    nPathGoalY = toRow;
    nPathSteps = -1;
    const int32_t savedMode = nMoveMode;
    AStarNodeRecord record;
    int32_t found = 0;
    const int32_t result = mapper->RequestShipPath(this, fromColumn, fromRow, AStarCostCallback, toColumn, toRow,
                                                   kSearchFlags, &record, 0, PathPlanningTileCount(), found, 1, 1);
    nMoveMode = savedMode;
    if (result != 0) {
        ClearOrders(0);
        return 1;
    }
    if (found <= 1) {
        nPathSteps = -1;
        return 1;
    }
    nPathSteps = found;
    return 0;
}

int32_t classStarShip::PlotTradeRoutePath() {
    const classCivilization* owner = OwnerCivilization();
    const classTradeRoute* route = owner != nullptr ? owner->FindTradeRouteByFreighter(this) : nullptr;
    if (route == nullptr || route->source == nullptr || route->destination == nullptr) {
        return 1;
    }
    CSectorMapper* mapper = GetSectorMapper();
    CAStarCalculator* finder = mapper != nullptr ? mapper->GetPathFinder() : nullptr;
    if (finder == nullptr) {
        return 1;
    }
    // The route's one path from the first end to the second, walked from the freighter's tile
    // toward whichever end it heads for.
    const int32_t savedMode = nMoveMode;
    // The search's goal is the route's destination: a goal left from an earlier ordinary plan would
    // let the path cross that tile unchecked.
    nPathGoalX = route->destination->GetTileX();
    nPathGoalY = route->destination->GetTileY();
    TilePath tiles;
    AStarNodeRecord record;
    const int32_t result = finder->CalcAStarPath(
        this, route->source->GetTileX(), route->source->GetTileY(), AStarCostCallback, route->destination->GetTileX(),
        route->destination->GetTileY(), kSearchFlags, &record, 0, PathPlanningTileCount(), tiles, 1);
    mapper->ReturnPathFinder(finder);
    nMoveMode = savedMode;
    if (result != 0) {
        return 1;
    }
    // The tiles come goal first: toward the destination they are walked backwards.
    if (pTargetPlanet != route->source) {
        std::reverse(tiles.begin(), tiles.end());
    }
    const auto here = std::find_if(tiles.begin(), tiles.end(), [this](const PathTile& tile) {
        return tile.column == GetTileX() && tile.row == GetTileY();
    });
    if (here != tiles.end()) {
        for (auto from = here, to = std::next(here); to != tiles.end(); from = to, ++to) {
            AppendMoveStep(ShipDirectionBetween(from->column, from->row, to->column, to->row), 1);
        }
    }
    return pPathHead != nullptr ? 0 : 1;
}

int32_t classStarShip::CanReachTile(int32_t column, int32_t row, int32_t* stepCount) {
    CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr) {
        return 1;
    }
    CAStarCalculator* finder = mapper->GetPathFinder();
    if (finder == nullptr) {
        DebugMessage("Couldn't find or create a new pathfinder.");
        return 1;
    }
    const int32_t savedMode = nMoveMode;
    TilePath tiles;
    AStarNodeRecord record;
    const int32_t result = finder->CalcAStarPath(this, GetTileX(), GetTileY(), AStarCostCallback, column, row,
                                                 kSearchFlags, &record, 0, PathPlanningTileCount(), tiles, 1);
    mapper->ReturnPathFinder(finder);
    nMoveMode = savedMode;
    if (stepCount != nullptr) {
        *stepCount = result == 0 ? static_cast<int32_t>(tiles.size()) : -1;
    }
    return result == 0 ? 0 : 1;
}

void classStarShip::ClearPath(bool all) {
    ShipPathStep* kept = nullptr;
    if (!all && pPathHead != nullptr && (pPathHead->flags & ShipPathStep::kStarted)) {
        kept = pPathHead;
        pPathHead = kept->next;
        kept->next = nullptr;
    }
    while (pPathHead != nullptr) {
        PopPathStep();
    }
    pPathHead = kept;
    vecWaypoints.clear();
    vecWaypoints.shrink_to_fit();
}

void classStarShip::PopPathStep() {
    ShipPathStep* step = pPathHead;
    if (step == nullptr) {
        return;
    }
    pPathHead = step->next;
    GiveBackPathStep(step);
    if (nPathSteps > 0) {
        --nPathSteps;
    }
    if (!vecWaypoints.empty()) {
        vecWaypoints.pop_back();
    }
}

void classStarShip::BuildPathSteps(const TilePath& waypoints) {
    // The waypoints run from the goal back to the ship: each step goes from a waypoint to the one
    // before it, and is put in front so that the step off the ship's tile comes first.
    for (size_t i = 1; i < waypoints.size(); ++i) {
        const int32_t direction =
            ShipDirectionBetween(waypoints[i].column, waypoints[i].row, waypoints[i - 1].column, waypoints[i - 1].row);
        ShipPathStep* step = CreateMoveStep(direction, 1);
        if (step == nullptr) {
            return;
        }
        PutInFront(pPathHead, step);
    }
}

ShipPathStep* classStarShip::CreateMoveStep(int32_t direction, int32_t cost) {
    QV_ASSERT(direction >= 0 && direction < 8, "Source/Starship");
    if (direction < 0 || direction > 8) {
        direction = 8;
    }
    ShipPathStep* step = TakePathStep();
    if (step == nullptr) {
        return nullptr;
    }
    const ShipDirection& way = kShipDirections[direction];
    step->next = nullptr;
    step->flags &= ~(ShipPathStep::kStarted | ShipPathStep::kPause);
    step->kind = ShipPathStep::kKindMove;
    step->direction = direction;
    step->heading = way.heading;
    // A step carries the ship from its tile's centre to the neighbour's: a diagonal step is a whole
    // tile on both axes. (A unit vector's 70.7 units left a hidden jump, which adds its steps up
    // before it looks at the tile it ends on, short of the path's last tile by a tile for every two
    // diagonal steps, and an animated diagonal step short of the tile's centre.)
    step->displacement =
        Vec3{static_cast<float>(way.columnStep) * 100.0f, static_cast<float>(way.rowStep) * 100.0f, 0.0f};
    step->cost = cost;
    return step;
}

ShipPathStep* classStarShip::CreateTurnStep(int32_t direction, int32_t cost) {
    if (direction < 0 || direction > 7) {
        return nullptr;
    }
    ShipPathStep* step = CreateMoveStep(direction, cost);
    if (step != nullptr) {
        step->kind = ShipPathStep::kKindTurn;
    }
    return step;
}

void classStarShip::AppendMoveStep(int32_t direction, int32_t cost) {
    ShipPathStep* step = CreateMoveStep(direction, cost);
    if (step == nullptr) {
        return;
    }
    ShipPathStep** end = &pPathHead;
    while (*end != nullptr) {
        end = &(*end)->next;
    }
    *end = step;
}

void classStarShip::InsertTurnStep(int32_t direction, int32_t cost) {
    if (ShipPathStep* step = CreateTurnStep(direction, cost)) {
        PutInFront(pPathHead, step);
    }
}

bool classStarShip::HasStartedStep() const {
    return pPathHead != nullptr && (pPathHead->flags & ShipPathStep::kStarted) != 0;
}

int32_t classStarShip::CountPathSteps() const {
    int32_t count = 0;
    for (const ShipPathStep* step = pPathHead; step != nullptr; step = step->next) {
        ++count;
    }
    return count;
}

int32_t classStarShip::AStarCostCallback(void* context, CAStarCalculator* finder, int32_t fromColumn, int32_t fromRow,
                                         int32_t column, int32_t row, int32_t angle, int32_t flags) {
    return static_cast<classStarShip*>(context)->CalcAStarMoveCost(finder, fromColumn, fromRow, column, row, angle,
                                                                   flags);
}

int32_t classStarShip::CalcAStarMoveCost(CAStarCalculator* finder, int32_t parentColumn, int32_t parentRow,
                                         int32_t column, int32_t row, int32_t angle, int32_t flags) {
    int32_t cost = ((angle / 45) % 2 == 0) ? 3 : 2;
    nStopFlags &= ~kShipStopBlocked;
    nMoveMode = (flags & kSearchAnimated) ? kMoveAnimatedEnter : kMovePathCost;
    const CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr) {
        DebugMessage("Warning: StarShip:CalcAStarMoveCost - no sector mapper");
        return kAStarBlocked;
    }
    if (finder == nullptr) {
        DebugMessage("Warning: StarShip::CalcAStarMoveCost - no path finder");
        return kAStarBlocked;
    }
    const Vec3 position = TileCentre(column, row);
    if (!mapper->IsPositionInMap(position)) {
        return kAStarBlocked;
    }
    if (finder->IsGoal(column, row) || (column == nPathGoalX && row == nPathGoalY)) {
        return cost;
    }
    AskTileObjects(position, TileQuestion::PathCost);
    if (!IsStopped()) {
        bool miningBaseTested = false;
        if (XRObject* base = mapper->GetMiningBaseAt(position)) {
            OnEnterMiningBase(base);
            if (IsStopped()) {
                miningBaseTested = true;
                const classCivilization* owner = OwnerCivilization();
                const bool baseOwnerExists = GetGalaxy() && GetGalaxy()->GetCivilization(base->GetOwner());
                if ((baseOwnerExists && base == pTargetMiningBase) ||
                    (owner != nullptr && owner->GetRelation(base->GetOwner()) == 1)) {
                    nStopFlags &= ~kShipStopBlocked;
                }
                cost += 2 * nTotalMoves - 1;
            }
        }
        if (!miningBaseTested) {
            if (XRObject* field = mapper->GetAsteroidFieldAt(position)) {
                OnEnterAsteroidField(field);
                if (IsStopped()) {
                    nStopFlags &= ~kShipStopBlocked;
                    cost += 2 * nTotalMoves - 1;
                }
            }
        }
    }
    if (IsStopped()) {
        return kAStarBlocked;
    }
    // A step that runs against the search's start-to-goal direction on an axis costs one more.
    if (parentColumn != column && ShipStepSign(parentColumn - column) != finder->GetColumnSign()) {
        ++cost;
    }
    if (parentRow != row && ShipStepSign(parentRow - row) != finder->GetRowSign()) {
        ++cost;
    }
    return cost;
}

int32_t classStarShip::FindEmptyTile(float& offsetX, float& offsetY, float& offsetZ, int32_t radius) {
    CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr) {
        DebugMessage("FindEmptyTile: WARNING: pSectorMapper is NULL");
        return 1;
    }
    nMoveMode = kMovePathCost;
    if (radius < 1) {
        radius = nMovesLeft;
    }
    auto tryOffset = [&](int32_t dx, int32_t dy) {
        const Vec3 candidate{GetPosition().x + static_cast<float>(dx * 100),
                             GetPosition().y + static_cast<float>(dy * 100), 0.0f};
        if (!mapper->IsPositionInMap(candidate) || mapper->FindBlockerAt(candidate, GetOwner(), 0) != nullptr) {
            return false;
        }
        offsetX = static_cast<float>(dx);
        offsetY = static_cast<float>(dy);
        offsetZ = 0.0f;
        return true;
    };
    for (int32_t r = 1; r <= radius + 1; ++r) {
        for (int32_t dx = -r; dx <= r; ++dx) {
            if (tryOffset(dx, -r)) {
                return 0;
            }
        }
        for (int32_t dy = -r + 1; dy <= r; ++dy) {
            if (tryOffset(r, dy)) {
                return 0;
            }
        }
        for (int32_t dx = r - 1; dx >= -r; --dx) {
            if (tryOffset(dx, r)) {
                return 0;
            }
        }
        for (int32_t dy = r - 1; dy >= -r; --dy) {
            if (tryOffset(-r, dy)) {
                return 0;
            }
        }
    }
    return 1;
}

int32_t classStarShip::PlaceOnEmptyTile() {
    float dx = 0.0f;
    float dy = 0.0f;
    float dz = 0.0f;
    if (FindEmptyTile(dx, dy, dz, 1) != 0) {
        return 1;
    }
    SetActive(1);
    const int32_t column = GetTileX() + static_cast<int32_t>(dx);
    const int32_t row = GetTileY() + static_cast<int32_t>(dy);
    const int32_t direction = ShipDirectionBetween(GetTileX(), GetTileY(), column, row);
    MoveToTile(column, row);
    UpdateSector();
    if (direction < 8) {
        SetFacing(direction);
    }
    if (IsHumanPlayers()) {
        UpdateSensorCoverage(0);
    }
    return 0;
}

int32_t classStarShip::FindFreeDirection(int32_t* direction) {
    CSectorMapper* mapper = GetSectorMapper();
    if (direction == nullptr || mapper == nullptr) {
        return 1;
    }
    nMoveMode = kMovePathCost;
    int32_t candidate = ((*direction % 9) + 9) % 9;
    // Every one of the nine codes is tried once (the eight neighbours and the ship's own tile).
    for (int32_t tries = 0; tries < 9; ++tries) {
        const ShipDirection& way = kShipDirections[candidate];
        const Vec3 position{GetPosition().x + static_cast<float>(way.columnStep * 100),
                            GetPosition().y + static_cast<float>(way.rowStep * 100), 0.0f};
        if (mapper->IsPositionInMap(position) && mapper->FindBlockerAt(position, GetOwner(), 0) == nullptr) {
            *direction = candidate;
            return 0;
        }
        candidate = (candidate + 1) % 9;
    }
    return 1;
}

int32_t classStarShip::StepAside() {
    int32_t direction = 8;
    if (FindFreeDirection(&direction) != 0 || direction == 8) {
        return 1;
    }
    const ShipDirection& way = kShipDirections[direction];
    const int32_t column = GetTileX() + way.columnStep;
    const int32_t row = GetTileY() + way.rowStep;
    CSectorMapper* mapper = GetSectorMapper();
    classPlanet* planet = mapper ? mapper->GetPlanetInTile(column, row) : nullptr;
    if (planet != nullptr && planet->GetOwner() == GetOwner()) {
        if (planet->AddOrbitingShip(this, -1) == 0 && HasOrders()) {
            planet->RemoveOrbitingShip(this);
        }
        return 0;
    }
    MoveToTile(column, row);
    UpdateSector();
    return 0;
}

int32_t classStarShip::UnstickFromStack() {
    CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr) {
        return 0;
    }
    const int32_t savedMode = nMoveMode;
    nMoveMode = kMoveStepEnded;
    bool stuck = false;
    const XRObject* field = mapper->GetAsteroidFieldAt(GetPosition());
    const XRObject* base = mapper->GetMiningBaseAt(GetPosition());
    if (field != nullptr || base != nullptr) {
        if (IsSpaceTruck()) {
            nMoveMode = savedMode;
            return 0;
        }
        stuck = (base != nullptr && base->GetOwner() != GetOwner()) || mapper->CountForeignShipsAt(this, 0);
    } else {
        // The tile's objects are not told of an arrival again: the question is only whether other
        // owners' ships hem the ship in. Told, a rally point would drop the orders of every ship that
        // stands on it each time the ship prepares to move (a computer player's warship gathered there
        // could never leave for its target), and an anomaly or a resource would act as if reached.
        stuck = mapper->CountForeignShipsAt(this, 0) != 0;
    }
    if (stuck) {
        // Living ships of other owners and another owner's planet on the tile.
        std::vector<XRObject*> present;
        mapper->CollectObjectsAt(GetPosition(), present, -1, 0);
        int32_t others = 0;
        for (const XRObject* object : present) {
            if (object == this || object->GetOwner() == GetOwner() || object->IsDestroyed()) {
                continue;
            }
            if (object->GetKind() == kKindShip || (object->GetKind() == kKindPlanet && object->IsActive())) {
                ++others;
            }
        }
        if (others > 1) {
            mapper->RebuildOccupiedTiles(-1, 0, GetOwner());
            const int32_t across = mapper->GetTilesAcross();
            for (int32_t half = 1; 2 * half + 1 <= across && stuck; ++half) {
                for (int32_t dx = -half; dx <= half && stuck; ++dx) {
                    for (int32_t dy = -half; dy <= half && stuck; ++dy) {
                        const int32_t column = GetTileX() + dx;
                        const int32_t row = GetTileY() + dy;
                        if ((dx == 0 && dy == 0) || !mapper->IsTileInMap(column, row) ||
                            mapper->IsTileOccupied(column, row)) {
                            continue;
                        }
                        MoveToTile(column, row);
                        UpdateSector();
                        DebugMessage("Teleporting ship out of stuck stack!");
                        nStopFlags &= ~kShipStopBlocked;
                        ClearPath(true);
                        stuck = false;
                    }
                }
            }
        }
    }
    nMoveMode = savedMode;
    return stuck ? 1 : 0;
}

int32_t CSectorMapper::RequestShipPath(classStarShip* ship, int32_t startColumn, int32_t startRow,
                                       AStarCostCallback callback, int32_t goalColumn, int32_t goalRow, int32_t flags,
                                       AStarNodeRecord* record, uint32_t limit, int32_t nodeBudget, int32_t& nodeCount,
                                       int32_t keepGoalFirst, int32_t apply) {
    nodeCount = 0;
    CAStarCalculator* finder = GetPathFinder();
    if (finder == nullptr) {
        DebugMessage("Couldn't find or create a new pathfinder.");
        return 1;
    }
    ship->vecWaypoints.clear();
    ship->pPathFinder = finder;
    const int32_t result = finder->CalcAStarPath(ship, startColumn, startRow, callback, goalColumn, goalRow, flags,
                                                 record, limit, nodeBudget, ship->vecWaypoints, keepGoalFirst);
    if (result != 0) {
        finder->Return();
        return 1;
    }
    nodeCount = static_cast<int32_t>(ship->vecWaypoints.size());
    if (apply) {
        ship->BuildPathSteps(ship->vecWaypoints);
    }
    finder->Return();
    return 0;
}
