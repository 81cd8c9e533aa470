// The sector map's pool of path finders and its two path requests: a ship's path with the ship's
// own step costs, and a plain tile path around stars, planets and resources.
#include "Galaxy/SectorMapper.h"

#include "Foundation/DebugLog.h"

#include <new>

namespace {
// Step cost by direction: diagonal steps 3, straight steps 2.
constexpr int32_t kTileStepBase[8] = {3, 2, 3, 2, 3, 2, 3, 2};

int32_t StepSign(int32_t value) {
    return value == 0 ? 0 : (value < 0 ? -1 : 1);
}

// What a tile path search hands its cost callback: the map and the obstacles of this search.
struct TilePathContext {
    const CSectorMapper* mapper;
    const std::vector<uint8_t>* obstacles;
};

int32_t TileStepCostCallback(void* context, CAStarCalculator* calculator, int32_t fromColumn, int32_t fromRow,
                             int32_t toColumn, int32_t toRow, int32_t angle, int32_t) {
    const auto* search = static_cast<const TilePathContext*>(context);
    return search->mapper->TileStepCost(fromColumn, fromRow, toColumn, toRow, angle, calculator, search->obstacles);
}
} // namespace

CAStarCalculator* CSectorMapper::GetPathFinder() {
    // The pool list is guarded so that several threads may take finders; a finder itself is used
    // by one request at a time, marked by its atomic in-use flag.
    std::lock_guard<std::mutex> lock(m_pathFinderLock);
    for (auto& finder : m_pathFinders) {
        if (finder->TryTake()) {
            return finder.get();
        }
    }
    const auto& p = m_pathFinderParams;
    std::unique_ptr<CAStarCalculator> finder(new (std::nothrow) CAStarCalculator(
        p[0], p[1], p[2], p[3], static_cast<uint32_t>(p[4]), p[5], m_tilesAcross, m_tilesDown));
    if (!finder) {
        return nullptr;
    }
    const auto& w = m_pathFinderWeights;
    finder->SetWeights(w[0], w[1], w[2], w[3], w[4]);
    finder->TryTake();
    m_pathFinders.push_back(std::move(finder));
    return m_pathFinders.back().get();
}

size_t CSectorMapper::GetPathFinderCount() const {
    std::lock_guard<std::mutex> lock(m_pathFinderLock);
    return m_pathFinders.size();
}

int32_t CSectorMapper::FindTilePath(int32_t startColumn, int32_t startRow, int32_t goalColumn, int32_t goalRow,
                                    TilePath& path) {
    path.clear();
    if (startColumn == goalColumn && startRow == goalRow) {
        return kPathFailed;
    }
    // The search keeps its obstacles to itself: the occupied-tile set that generation, ships and
    // the computer players rely on is left as it is.
    const std::vector<uint8_t> obstacles = CollectPathObstacles();
    CAStarCalculator* finder = GetPathFinder();
    if (finder == nullptr) {
        DebugMessage("Couldn't find or create a new pathfinder.");
        return 1;
    }
    AStarNodeRecord record;
    const int32_t budget =
        static_cast<int32_t>(m_sectorsDown * m_sectorsAcross * m_tilesPerSectorDown * m_tilesPerSectorAcross);
    TilePathContext context{this, &obstacles};
    const int32_t result = finder->CalcAStarPath(&context, startColumn, startRow, TileStepCostCallback, goalColumn,
                                                 goalRow, kAStarStandardFlags, &record, 0, budget, path, 0);
    finder->Return();
    return result != 0 ? 1 : 0;
}

int32_t CSectorMapper::TileStepCost(int32_t fromColumn, int32_t fromRow, int32_t toColumn, int32_t toRow, int32_t angle,
                                    const CAStarCalculator* calculator, const std::vector<uint8_t>* obstacles) const {
    if (calculator == nullptr) {
        return kAStarBlocked;
    }
    if (calculator->IsGoal(toColumn, toRow)) {
        return 0;
    }
    int32_t cost = kTileStepBase[(angle / 45) & 7];
    if (!IsTileInMap(toColumn, toRow)) {
        return kAStarBlocked;
    }
    const bool blocked = obstacles != nullptr && !obstacles->empty()
                             ? (*obstacles)[static_cast<size_t>(toColumn) * static_cast<size_t>(m_tilesDown) +
                                            static_cast<size_t>(toRow)] != 0
                             : IsTileOccupied(toColumn, toRow);
    if (blocked) {
        return kAStarBlocked;
    }
    // A step whose column (row) part does not lead toward the goal's column (row) costs one more.
    if (fromColumn != toColumn && StepSign(fromColumn - toColumn) != calculator->GetColumnSign()) {
        ++cost;
    }
    if (fromRow != toRow && StepSign(fromRow - toRow) != calculator->GetRowSign()) {
        ++cost;
    }
    return cost;
}
