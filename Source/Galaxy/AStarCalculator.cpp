// The A* path calculator: its search, the walk back that builds the path, the reset that leaves
// the grid ready for the next search, and its node pool.
#include "Galaxy/AStarCalculator.h"

#include "Foundation/DebugLog.h"
#include "Foundation/MemManager.h"
#include "Foundation/MemPools.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr const char* kPoolSource = "Source/AStarManager";
constexpr int32_t kNodesPerBlock = 50;
// How many more nodes may be taken from the open list once the goal itself has proved blocked; the
// last of them ends the search.
constexpr int32_t kAbortCountdown = 8;

int32_t SignOf(int32_t value) {
    return value == 0 ? 0 : (value < 0 ? -1 : 1);
}
} // namespace

// Angles rise by 45 from the step to column -1, row -1. The order matters as well as the content:
// Search reaches neighbours in this order, and BuildPath keeps the first of several equally cheap
// ones, so reordering can change the paths.
const AStarDirection kAStarDirections[8] = {
    {0, -1, -1}, {45, 0, -1}, {90, 1, -1}, {135, 1, 0}, {180, 1, 1}, {225, 0, 1}, {270, -1, 1}, {315, -1, 0},
};

// The unit in which nodes are allocated and freed. Single nodes just move between the free list
// and a search; the chain through next is what Release follows to give the memory back.
struct CAStarCalculator::NodeBlock {
    Node nodes[kNodesPerBlock];
    NodeBlock* next;
};

// The marker is the cell value that means "not reached yet". The shift is taken modulo 32 because
// shifting a 32-bit value by 32 or more is undefined; a shift of 33 acts as 1. The marker must be
// set before SetGridSize, which fills the grid with it.
CAStarCalculator::CAStarCalculator(int32_t value1, int32_t value2, int32_t value3, int32_t readiness,
                                   uint32_t markerBase, int32_t markerShift, int32_t tilesAcross, int32_t tilesDown)
    : m_values{value1, value2, value3}, m_readiness(readiness), m_markerBase(markerBase), m_markerShift(markerShift),
      m_marker(markerBase >> (static_cast<uint32_t>(markerShift) % 32u)) {
    AddBlock();
    SetGridSize(tilesAcross, tilesDown);
}

CAStarCalculator::~CAStarCalculator() {
    Release();
}

// Replaces the grid and everything noted about it, so it must not run during a search. Walk marks
// take one bit per tile, rounded up to whole words: 130 tiles need (130 + 63) / 64 = 3 words. One
// node per tile is enough for the limit, since a reached tile is not entered again.
void CAStarCalculator::SetGridSize(int32_t across, int32_t down) {
    m_tilesAcross = std::max(across, 0);
    m_tilesDown = std::max(down, 0);
    const size_t cells = static_cast<size_t>(m_tilesAcross) * static_cast<size_t>(m_tilesDown);
    m_cells.assign(cells, m_marker);
    m_walkMarks.assign((cells + 63) / 64, 0);
    m_touched.clear();
    m_maxNodes = m_tilesAcross * m_tilesDown;
}

void CAStarCalculator::SetWeights(int32_t w0, int32_t w1, int32_t w2, int32_t w3, int32_t w4) {
    m_weights[0] = w0;
    m_weights[1] = w1;
    m_weights[2] = w2;
    m_weights[3] = w3;
    m_weights[4] = w4;
}

// Counts diagonal steps for the shorter distance and straight steps for the rest, with separate
// weights for columns (3), rows (2) and diagonals (4). For dx 5, dy -2 and weights 10 for columns
// and 14 for diagonals it gives 3 * 10 + 2 * 14 = 58. Search passes a dz of 0, so weights 0 and 1
// add nothing there.
uint32_t CAStarCalculator::Heuristic(int32_t dx, int32_t dy, int32_t dz, int32_t flags) const {
    if (flags & kAStarNoHeuristic) {
        return 0;
    }
    const int32_t a = dx < 0 ? -dx : dx;
    const int32_t b = dy < 0 ? -dy : dy;
    int32_t h = a > b ? (a - b) * m_weights[3] + b * m_weights[4] : (b - a) * m_weights[2] + a * m_weights[4];
    h += dz < 0 ? m_weights[0] * -dz : m_weights[1] * dz;
    return static_cast<uint32_t>(h);
}

// The first write to an unreached cell notes its index, which lets ResetGrid restore just those
// cells. A write to m_cells that bypasses this would leave the tile closed for later searches.
void CAStarCalculator::SetCell(int32_t column, int32_t row, uint32_t value) {
    uint32_t& cell = m_cells[CellIndex(column, row)];
    if (cell == m_marker) {
        m_touched.push_back(static_cast<uint32_t>(CellIndex(column, row)));
    }
    cell = value;
}

// Returns 0 with a path and 1 on failure. Pass an empty path: tiles are appended, but the final
// reversal covers the whole vector. After a failure the path's contents must not be used, as some
// tiles may remain in it.
int32_t CAStarCalculator::CalcAStarPath(void* context, int32_t startColumn, int32_t startRow,
                                        AStarCostCallback callback, int32_t goalColumn, int32_t goalRow, int32_t flags,
                                        AStarNodeRecord* record, uint32_t costLimit, int32_t nodeBudget, TilePath& path,
                                        int32_t keepGoalFirst) {
    if (m_readiness == -1) {
        DebugError("CAStarCalculator::CalcAStarPath - Values for AStar are not yet set.");
        return 1;
    }
    if (!InGrid(startColumn, startRow) || !InGrid(goalColumn, goalRow)) {
        return 1;
    }
    m_startColumn = startColumn;
    m_startRow = startRow;
    m_goalColumn = goalColumn;
    m_goalRow = goalRow;
    m_columnSign = SignOf(startColumn - goalColumn);
    m_rowSign = SignOf(startRow - goalRow);

    AStarNodeRecord localRecord;
    int32_t result = Search(context, callback, flags, record ? record : &localRecord, costLimit, nodeBudget);
    if (result == 0) {
        result = BuildPath(path, keepGoalFirst);
    }
    // Must follow BuildPath, which reads the costs that this wipes, and must run after a failed
    // search too, or its nodes and cells would stay taken.
    ResetGrid();
    return result;
}

// Takes the open node with the lowest priority, asks the callback for the cost of stepping to each
// unreached neighbour, and writes that neighbour's total cost into the grid. A tile keeps the cost
// from the first node that reaches it; it is not reopened for a cheaper route. A return of 0 sends
// the caller on to BuildPath.
int32_t CAStarCalculator::Search(void* context, AStarCostCallback callback, int32_t flags, AStarNodeRecord* record,
                                 uint32_t costLimit, int32_t nodeBudget) {
    auto copyInto = [record](const Node& node) {
        record->column = node.column;
        record->row = node.row;
        record->cellValue = node.cellValue;
        record->priority = node.priority;
        record->cost = node.cost;
        record->depth = node.depth;
    };

    m_sequence = 0;
    Node* start = TakeNode();
    if (start == nullptr) {
        DebugMessage("AStar reached max number of nodes: no path found.");
        return 1;
    }
    *start = Node{m_startColumn, m_startRow, 0, 0, 0, 0, nullptr, 0};
    SetCell(m_startColumn, m_startRow, 0);
    PushOpen(start);

    *record = AStarNodeRecord{};
    record->column = m_startColumn;
    record->row = m_startRow;
    record->priority = Heuristic(m_goalColumn - m_startColumn, m_goalRow - m_startRow, 0, flags);
    uint32_t bestEstimate = record->priority;
    int32_t abortCountdown = 0;

    while (Node* node = PopOpen()) {
        // A popped node is no longer in the open list, so it is remembered here; ResetGrid can
        // then return it when the search leaves early.
        m_expanding = node;
        if (node->column == m_goalColumn && node->row == m_goalRow) {
            return 0;
        }
        if ((flags & kAStarCostLimit) && node->cost > costLimit) {
            return 0;
        }
        // The budget is lowered before the test, so a budget of 3 expands two nodes and fails on
        // the third. The goal test comes first, so a goal taken as that third node still succeeds.
        if (--nodeBudget <= 0) {
            DebugMessage("AStar searched max num tiles to search.");
            return 1;
        }
        // Zero means no countdown is running. Set to 8 by a blocked goal, it lets seven more nodes
        // expand and stops at the eighth.
        if (abortCountdown != 0 && --abortCountdown == 0) {
            DebugMessage("AStar Abort countdown reached.");
            return 1;
        }

        const bool atStart = node->column == m_startColumn && node->row == m_startRow;
        const int32_t callbackFlags = flags | kAStarCallbackFlag | (atStart ? kAStarLeavesStart : 0);
        for (const AStarDirection& direction : kAStarDirections) {
            const int32_t column = node->column + direction.columnStep;
            const int32_t row = node->row + direction.rowStep;
            // Any value but the marker closes a tile: the start's 0, a cost already found, or the
            // blocked value.
            if (!InGrid(column, row) || m_cells[CellIndex(column, row)] != m_marker) {
                continue;
            }
            const bool isGoal = column == m_goalColumn && row == m_goalRow;
            // Tested before the callback, so a goal that cannot be entered still ends the search
            // successfully from the tile beside it. The goal's own cell stays unreached, which
            // BuildPath allows because it looks at the goal's neighbours.
            if ((flags & kAStarStopBesideGoal) && isGoal) {
                copyInto(*node);
                return 0;
            }
            const int32_t step =
                callback(context, this, node->column, node->row, column, row, direction.angle, callbackFlags);
            if (step == kAStarBlocked) {
                if (isGoal) {
                    abortCountdown = kAbortCountdown;
                }
                // One below the marker closes the tile for the rest of the search, from other
                // directions too, while ranking it behind cheaper tiles in BuildPath.
                SetCell(column, row, m_marker - 1);
                continue;
            }
            const uint32_t cost = node->cost + static_cast<uint32_t>(step);
            const uint32_t h = Heuristic(m_goalColumn - column, m_goalRow - row, 0, flags);
            // The sum is capped at the marker, so a priority never exceeds it.
            const uint32_t priority = std::min(cost + h, m_marker);
            Node* next = TakeNode();
            if (next == nullptr) {
                DebugMessage("AStar reached max number of nodes: no path found.");
                return 1;
            }
            *next = Node{column,   row,  static_cast<int32_t>(m_cells[CellIndex(column, row)]),
                         priority, cost, node->depth + 1,
                         nullptr,  0};
            PushOpen(next);
            SetCell(column, row, cost);
            // Without the heuristic each estimate is 0, so this never holds and the record stays
            // at the start unless the search stops beside the goal.
            if (h < bestEstimate) {
                copyInto(*node);
                bestEstimate = h;
            }
        }
        m_expanding = nullptr;
        ReturnNode(node);
    }

    if (!(flags & kAStarQuiet)) {
        DebugMessage("No path from %ld,%ld to %ld,%ld", static_cast<long>(m_startColumn), static_cast<long>(m_startRow),
                     static_cast<long>(m_goalColumn), static_cast<long>(m_goalRow));
    }
    DebugMessage("AStar no solution found.");
    return 1;
}

// Walks from the goal to the start, moving each time to the neighbour with the lowest cell value.
// With costs 0, 10 and 20 along a row, it collects the tiles of 20, 10 and 0 and then reverses
// them. If start and goal are the same tile, the path is that one tile.
int32_t CAStarCalculator::BuildPath(TilePath& path, int32_t keepGoalFirst) {
    const size_t first = path.size();
    path.push_back(PathTile{m_goalColumn, m_goalRow});
    // Clears the marks of the tiles this walk added (the goal itself is never marked).
    auto clearMarks = [&](size_t end) {
        for (size_t i = first + 1; i < end; ++i) {
            const size_t index = CellIndex(path[i].column, path[i].row);
            m_walkMarks[index / 64] &= ~(uint64_t{1} << (index % 64));
        }
    };
    int32_t column = m_goalColumn;
    int32_t row = m_goalRow;
    while (column != m_startColumn || row != m_startRow) {
        // Starting at the marker with a strict comparison leaves unreached tiles out; if no
        // neighbour was reached, chosen stays -1.
        uint32_t lowest = m_marker;
        int32_t chosen = -1;
        for (int32_t k = 0; k < 8; ++k) {
            const int32_t c = column + kAStarDirections[k].columnStep;
            const int32_t r = row + kAStarDirections[k].rowStep;
            if (InGrid(c, r) && m_cells[CellIndex(c, r)] < lowest) {
                lowest = m_cells[CellIndex(c, r)];
                chosen = k;
            }
        }
        if (chosen < 0) {
            DebugMessage("A* could not find the next tile in the path; out of bounds.");
            // The marks are found through the path's tiles, so they must be cleared before the
            // path is.
            clearMarks(path.size());
            path.clear();
            return 1;
        }
        column += kAStarDirections[chosen].columnStep;
        row += kAStarDirections[chosen].rowStep;
        const size_t index = CellIndex(column, row);
        uint64_t& word = m_walkMarks[index / 64];
        const uint64_t bit = uint64_t{1} << (index % 64);
        // Steps that cost nothing can leave neighbours with equal values, and the walk could then
        // go back and forth for good. A tile met twice ends it. Its mark was set when it was first
        // added, so clearMarks covers it.
        if (word & bit) {
            DebugMessage("Circular path in AStar*");
            clearMarks(path.size());
            return 1;
        }
        word |= bit;
        path.push_back(PathTile{column, row});
    }
    clearMarks(path.size());
    if (!keepGoalFirst) {
        std::reverse(path.begin(), path.end());
    }
    return 0;
}

// Returns the nodes that the search still holds, those in the open list and the one being
// expanded; finished nodes went back one by one through ReturnNode. That is why the count can
// simply be set to 0.
void CAStarCalculator::ResetGrid() {
    for (Node* node : m_open) {
        node->link = m_freeList;
        m_freeList = node;
    }
    m_open.clear();
    if (m_expanding != nullptr) {
        m_expanding->link = m_freeList;
        m_freeList = m_expanding;
        m_expanding = nullptr;
    }
    m_nodesInUse = 0;
    // Only the cells this search wrote go back to the marker.
    for (uint32_t index : m_touched) {
        m_cells[index] = m_marker;
    }
    m_touched.clear();
}

// Frees all storage and leaves an empty grid. SetGridSize makes the calculator usable again, since
// TakeNode adds a block when it finds none.
void CAStarCalculator::Release() {
    m_cells.clear();
    m_cells.shrink_to_fit();
    m_walkMarks.clear();
    m_walkMarks.shrink_to_fit();
    m_touched.clear();
    m_touched.shrink_to_fit();
    m_open.clear();
    m_open.shrink_to_fit();
    m_tilesAcross = 0;
    m_tilesDown = 0;
    m_expanding = nullptr;
    MemManager& pool = GetMemPool(MemPool::AStar);
    while (m_blocks != nullptr) {
        // The link lies inside the block, so it must be read before the block is freed.
        NodeBlock* next = m_blocks->next;
        pool.Free(&m_blocks);
        m_blocks = next;
    }
    m_blockCount = 0;
    // The free list points into the freed blocks and has to be dropped with them.
    m_freeList = nullptr;
    m_nodesInUse = 0;
    m_maxNodes = 0;
}

// On failure the block chain and free list stay as they were. The memory is zeroed and no
// constructors run, so Node must stay a type that can live with that.
bool CAStarCalculator::AddBlock() {
    NodeBlock* block = nullptr;
    if (GetMemPool(MemPool::AStar).Allocate(&block, sizeof(NodeBlock), kPoolSource, 226) != kStatusOk ||
        block == nullptr) {
        _AssertMsg(kPoolSource, 228);
        return false;
    }
    std::memset(static_cast<void*>(block), 0, sizeof(NodeBlock));
    block->next = m_blocks;
    m_blocks = block;
    ++m_blockCount;
    // In address order, so that the block's last node is taken first.
    for (Node& node : block->nodes) {
        node.link = m_freeList;
        m_freeList = &node;
    }
    return true;
}

// Returns null when the node limit is reached or no memory is left. AddBlock's result is not
// needed, as the free list is looked at again. The node still holds old contents, so the caller
// must fill in every field.
CAStarCalculator::Node* CAStarCalculator::TakeNode() {
    if (m_nodesInUse >= m_maxNodes) {
        return nullptr;
    }
    if (m_freeList == nullptr) {
        AddBlock();
        if (m_freeList == nullptr) {
            _AssertMsg(kPoolSource, 75);
            return nullptr;
        }
    }
    Node* node = m_freeList;
    m_freeList = node->link;
    ++m_nodesInUse;
    return node;
}

// The node must be out of the open list by now, or the heap would hold a node that can be handed
// out again.
void CAStarCalculator::ReturnNode(Node* node) {
    node->link = m_freeList;
    m_freeList = node;
    --m_nodesInUse;
}

namespace {
// Heap order: a node is expanded before another when its priority is lower, or equal and newer.
struct ExpandsLater {
    // The standard heap keeps its greatest element on top, so "greater" here means expanded
    // sooner. Of priorities 30 and 20, the 20 comes out first; of equal ones with sequences 4 and
    // 7, the 7 does.
    template <class N> bool operator()(const N* a, const N* b) const {
        return a->priority != b->priority ? a->priority > b->priority : a->sequence < b->sequence;
    }
};
} // namespace

// The sequence must be set before the heap is ordered, because it decides ties. Search restarts it
// at 0.
void CAStarCalculator::PushOpen(Node* node) {
    node->sequence = m_sequence++;
    m_open.push_back(node);
    std::push_heap(m_open.begin(), m_open.end(), ExpandsLater{});
}

// pop_heap only moves the top node to the back, so it still has to be removed from the vector.
// Null for an empty list is what ends the search loop.
CAStarCalculator::Node* CAStarCalculator::PopOpen() {
    if (m_open.empty()) {
        return nullptr;
    }
    std::pop_heap(m_open.begin(), m_open.end(), ExpandsLater{});
    Node* node = m_open.back();
    m_open.pop_back();
    return node;
}

// Counts capacities rather than sizes, so storage kept for later searches is included, as are
// blocks whose nodes are all free.
size_t CAStarCalculator::GetMemoryBytes() const {
    return sizeof(*this) + m_cells.capacity() * sizeof(uint32_t) + m_walkMarks.capacity() * sizeof(uint64_t) +
           m_touched.capacity() * sizeof(uint32_t) + m_open.capacity() * sizeof(Node*) +
           static_cast<size_t>(m_blockCount) * sizeof(NodeBlock);
}
