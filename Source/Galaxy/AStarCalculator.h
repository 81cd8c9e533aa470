// A* search between two tiles of the galaxy's tile grid: best-first over the eight neighbours of
// each tile, with the step costs asked of a caller's callback, then a walk back from the goal over
// the grid of per-tile costs that yields the list of tiles.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

class CAStarCalculator;

// One tile of a path.
struct PathTile {
    int32_t column = 0;
    int32_t row = 0;
    friend bool operator==(const PathTile&, const PathTile&) = default;
};
using TilePath = std::vector<PathTile>;

// The eight neighbour directions: direction k has the angle 45 x k degrees; even k are diagonal.
struct AStarDirection {
    int32_t angle;
    int32_t columnStep;
    int32_t rowStep;
};
extern const AStarDirection kAStarDirections[8];

// The cost of stepping from one tile onto its neighbour; kAStarBlocked blocks the step. The flags
// are the search flags with bit 8 set, and bit 16 as well when the step leaves the start tile.
using AStarCostCallback = int32_t (*)(void* context, CAStarCalculator* calculator, int32_t fromColumn, int32_t fromRow,
                                      int32_t toColumn, int32_t toRow, int32_t angle, int32_t flags);
constexpr int32_t kAStarBlocked = 31;

// Search flags; other bits pass through to the callback.
constexpr int32_t kAStarStopBesideGoal = 2;  // stop when an expanded tile has the goal as an unvisited neighbour
constexpr int32_t kAStarNoHeuristic = 64;    // uniform-cost search
constexpr int32_t kAStarQuiet = 128;         // no "No path from" line when the search runs dry
constexpr int32_t kAStarCostLimit = 1024;    // stop at the first node whose cost is above the limit
constexpr int32_t kAStarCallbackFlag = 256;  // set on every callback
constexpr int32_t kAStarLeavesStart = 65536; // set on callbacks for steps off the start tile
// What every caller of the game passes.
constexpr int32_t kAStarStandardFlags = 137;

// The fields of a search node: the best node so far, or the node beside the goal.
struct AStarNodeRecord {
    int32_t column = 0;
    int32_t row = 0;
    int32_t cellValue = 0;
    uint32_t priority = 0;
    uint32_t cost = 0;
    int32_t depth = 0;
    int32_t link = 0;
};

class CAStarCalculator {
public:
    // Six values (three stored for the caller, the readiness value, the marker base and shift)
    // and the grid size. The pool passes 0, 0, 0, 1, 65535, 0.
    CAStarCalculator(int32_t value1, int32_t value2, int32_t value3, int32_t readiness, uint32_t markerBase,
                     int32_t markerShift, int32_t tilesAcross, int32_t tilesDown);
    ~CAStarCalculator();
    CAStarCalculator(const CAStarCalculator&) = delete;
    CAStarCalculator& operator=(const CAStarCalculator&) = delete;

    // Makes a grid of across x down cells, every one the unvisited marker.
    void SetGridSize(int32_t across, int32_t down);
    void SetWeights(int32_t w0, int32_t w1, int32_t w2, int32_t w3, int32_t w4);
    // Whether the tile is the goal of the current search.
    bool IsGoal(int32_t column, int32_t row) const { return column == m_goalColumn && row == m_goalRow; }

    // 0 when a path was found and appended to the path (start to goal, or goal to start with
    // keepGoalFirst), 1 otherwise. The context is handed to the callback unchanged.
    int32_t CalcAStarPath(void* context, int32_t startColumn, int32_t startRow, AStarCostCallback callback,
                          int32_t goalColumn, int32_t goalRow, int32_t flags, AStarNodeRecord* record,
                          uint32_t costLimit, int32_t nodeBudget, TilePath& path, int32_t keepGoalFirst);

    // Frees the grid and every node block; the calculator is unusable until its grid is sized again.
    void Release();

    // The pool's flag. Taking and returning a calculator is safe across threads, so the flag is atomic.
    bool TryTake() {
        int32_t expected = 0;
        return m_inUse.compare_exchange_strong(expected, 1, std::memory_order_acquire);
    }
    void Return() { m_inUse.store(0, std::memory_order_release); }
    bool IsInUse() const { return m_inUse.load(std::memory_order_acquire) != 0; }

    int32_t GetStartColumn() const { return m_startColumn; }
    int32_t GetStartRow() const { return m_startRow; }
    int32_t GetGoalColumn() const { return m_goalColumn; }
    int32_t GetGoalRow() const { return m_goalRow; }
    // Sign (-1, 0, +1) of start minus goal, per axis, for the cost callbacks.
    int32_t GetColumnSign() const { return m_columnSign; }
    int32_t GetRowSign() const { return m_rowSign; }
    int32_t GetTilesAcross() const { return m_tilesAcross; }
    int32_t GetTilesDown() const { return m_tilesDown; }
    uint32_t GetMarker() const { return m_marker; }
    // The cell of a tile: the marker when unvisited, marker - 1 when blocked, else the cost.
    uint32_t GetCell(int32_t column, int32_t row) const { return m_cells[CellIndex(column, row)]; }
    int32_t GetNodesInUse() const { return m_nodesInUse; }
    int32_t GetMaxNodes() const { return m_maxNodes; }
    // Bytes the calculator holds between searches (grid, node blocks, work lists).
    size_t GetMemoryBytes() const;

private:
    struct Node {
        int32_t column;
        int32_t row;
        int32_t cellValue;
        uint32_t priority;
        uint32_t cost;
        int32_t depth;
        Node* link;
        uint32_t sequence; // insertion order: among equal priorities the newest is expanded first
    };
    struct NodeBlock;

    size_t CellIndex(int32_t column, int32_t row) const {
        return static_cast<size_t>(column) * static_cast<size_t>(m_tilesDown) + static_cast<size_t>(row);
    }
    bool InGrid(int32_t column, int32_t row) const {
        return column >= 0 && row >= 0 && column < m_tilesAcross && row < m_tilesDown;
    }
    uint32_t Heuristic(int32_t dx, int32_t dy, int32_t dz, int32_t flags) const;
    int32_t Search(void* context, AStarCostCallback callback, int32_t flags, AStarNodeRecord* record,
                   uint32_t costLimit, int32_t nodeBudget);
    int32_t BuildPath(TilePath& path, int32_t keepGoalFirst);
    void ResetGrid();
    void SetCell(int32_t column, int32_t row, uint32_t value);

    Node* TakeNode();
    void ReturnNode(Node* node);
    bool AddBlock();
    void PushOpen(Node* node);
    Node* PopOpen();

    std::atomic<int32_t> m_inUse{0};
    int32_t m_values[3];
    int32_t m_readiness;
    uint32_t m_markerBase;
    int32_t m_markerShift;
    uint32_t m_marker;
    int32_t m_startColumn = -1;
    int32_t m_startRow = -1;
    int32_t m_goalColumn = -1;
    int32_t m_goalRow = -1;
    int32_t m_columnSign = 0;
    int32_t m_rowSign = 0;
    int32_t m_tilesAcross = 0;
    int32_t m_tilesDown = 0;

    // Node pool.
    int32_t m_weights[5] = {1, 3, 2, 2, 3};
    Node* m_freeList = nullptr;
    NodeBlock* m_blocks = nullptr;
    int32_t m_blockCount = 0;
    int32_t m_maxNodes = 1300;
    int32_t m_nodesInUse = 0;
    // The open list, kept as a binary heap ordered by (priority, newest first): the same order as
    // a list sorted by priority into which each node goes before the first of equal priority.
    std::vector<Node*> m_open;
    uint32_t m_sequence = 0;
    Node* m_expanding = nullptr;

    // The cost grid, [column][row], and the cells a search wrote (for the reset).
    std::vector<uint32_t> m_cells;
    std::vector<uint32_t> m_touched;
    // Tiles the walk back has passed, one bit per tile; cleared again after each walk.
    std::vector<uint64_t> m_walkMarks;
};
