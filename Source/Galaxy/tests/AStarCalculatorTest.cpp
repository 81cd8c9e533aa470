// The A* calculator: paths, their order, the failure paths and their log lines, the grid left
// clean after every search, the order in which equal priorities are expanded (checked against a
// plain sorted-list search), and the path finder pool shared by several threads.
#include "Galaxy/AStarCalculator.h"

#include "Foundation/RuntimeRandom.h"
#include "LogCapture.h"
#include "TestSupport/MapTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <list>
#include <set>
#include <thread>

namespace {
// Step costs of a test: 2 straight, 3 diagonal, blocked on walls; every call is recorded.
struct TestGrid {
    TestGrid(int32_t across, int32_t down) : across(across), down(down) {}
    int32_t across = 0;
    int32_t down = 0;
    std::set<std::pair<int32_t, int32_t>> walls;
    bool blockGoal = false;
    // The value 0 means unset, so this field can't ask for free steps.
    int32_t uniformCost = 0; // when set, every step costs this
    std::vector<std::array<int32_t, 4>> calls;

    // The function is static because it is handed over as a plain callback; the grid comes back
    // through the context, the first argument the tests give to CalcAStarPath.
    static int32_t Cost(void* context, CAStarCalculator* calculator, int32_t fromColumn, int32_t fromRow,
                        int32_t toColumn, int32_t toRow, int32_t angle, int32_t) {
        auto* grid = static_cast<TestGrid*>(context);
        // The call is recorded before anything is decided, so blocked steps are listed too.
        // ReferenceSearch records in the same place, which lets the two lists be compared.
        grid->calls.push_back({fromColumn, fromRow, toColumn, toRow});
        if (grid->blockGoal && calculator->IsGoal(toColumn, toRow)) {
            return kAStarBlocked;
        }
        if (grid->walls.count({toColumn, toRow})) {
            return kAStarBlocked;
        }
        if (grid->uniformCost) {
            return grid->uniformCost;
        }
        // An odd multiple of 45 is a straight step and an even one a diagonal: 45 / 45 = 1 costs
        // 2, 90 / 45 = 2 costs 3.
        return (angle / 45) % 2 == 0 ? 3 : 2;
    }
};

// A calculator as the sector map's pool makes it.
std::unique_ptr<CAStarCalculator> MakeCalculator(int32_t across, int32_t down) {
    auto calculator = std::make_unique<CAStarCalculator>(0, 0, 0, 1, 65535, 0, across, down);
    calculator->SetWeights(1, 1, 2, 2, 3);
    return calculator;
}

void ExpectCleanGrid(const CAStarCalculator& calculator) {
    for (int32_t c = 0; c < calculator.GetTilesAcross(); ++c) {
        for (int32_t r = 0; r < calculator.GetTilesDown(); ++r) {
            // ASSERT leaves this helper at the first dirty cell instead of reporting each one; the
            // calling test itself goes on.
            ASSERT_EQ(calculator.GetCell(c, r), calculator.GetMarker()) << c << "," << r;
        }
    }
    EXPECT_EQ(calculator.GetNodesInUse(), 0);
}

// The search as a sorted list: a node goes in front of the first of greater or equal priority.
struct ReferenceSearch {
    struct Node {
        int32_t c, r;
        uint32_t priority, cost;
    };
    static uint32_t Heuristic(int32_t dx, int32_t dy) {
        const int32_t a = std::abs(dx), b = std::abs(dy);
        // The shorter distance is covered by diagonals and the rest by straight steps. For 5
        // columns and 2 rows that is 3 * 2 + 2 * 3 = 12, the exact cost on a grid without walls.
        return static_cast<uint32_t>(a > b ? (a - b) * 2 + b * 3 : (b - a) * 2 + a * 3);
    }
    // Answers the expansion order; the cost callback's calls are recorded by the grid.
    static std::vector<std::pair<int32_t, int32_t>> Run(TestGrid& grid, int32_t sc, int32_t sr, int32_t gc,
                                                        int32_t gr) {
        // A cell holding the marker has not been reached yet; any other value means the search has
        // dealt with it.
        const uint32_t marker = 65535;
        std::vector<uint32_t> cells(static_cast<size_t>(grid.across * grid.down), marker);
        auto cell = [&](int32_t c, int32_t r) -> uint32_t& { return cells[static_cast<size_t>(c * grid.down + r)]; };
        std::list<Node> open{{sc, sr, 0, 0}};
        // The start gets its cost at once, so its neighbours don't generate it again.
        cell(sc, sr) = 0;
        std::vector<std::pair<int32_t, int32_t>> order;
        while (!open.empty()) {
            Node n = open.front();
            open.pop_front();
            // The search ends when the goal is taken from the list, not when it is first
            // generated, so nodes with a smaller priority are still expanded before it.
            if (n.c == gc && n.r == gr) {
                break;
            }
            order.emplace_back(n.c, n.r);
            for (const AStarDirection& d : kAStarDirections) {
                const int32_t c = n.c + d.columnStep, r = n.r + d.rowStep;
                // A tile is costed once: after it has any value, a cheaper way to it found later
                // is not considered.
                if (c < 0 || r < 0 || c >= grid.across || r >= grid.down || cell(c, r) != marker) {
                    continue;
                }
                grid.calls.push_back({n.c, n.r, c, r});
                const bool wall = grid.walls.count({c, r}) != 0;
                if (wall) {
                    // A wall gets 65534, which differs from the marker, so no other neighbour asks
                    // for its cost again.
                    cell(c, r) = marker - 1;
                    continue;
                }
                const uint32_t cost = n.cost + ((d.angle / 45) % 2 == 0 ? 3u : 2u);
                // The priority is capped at the marker value, so such nodes all tie at the end of
                // the list.
                const uint32_t priority = std::min(cost + Heuristic(gc - c, gr - r), marker);
                auto at = open.begin();
                // Stopping at an equal priority puts the new node in front of its equals. In a
                // list of 4, 6, 6, 9 a new 6 goes to the second place and is expanded before the
                // older ones.
                while (at != open.end() && at->priority < priority) {
                    ++at;
                }
                open.insert(at, Node{c, r, priority, cost});
                cell(c, r) = cost;
            }
        }
        return order;
    }
};
} // namespace

TEST(AStarCalculator, StraightPathInBothOrders) {
    for (int32_t keepGoalFirst : {0, 1}) {
        TestGrid grid{10, 10};
        auto calculator = MakeCalculator(10, 10);
        TilePath path;
        // A return of 0 means a path was found; the failing searches in these tests return 1.
        ASSERT_EQ(calculator->CalcAStarPath(&grid, 0, 0, TestGrid::Cost, 3, 0, kAStarStandardFlags, nullptr, 0, 100,
                                            path, keepGoalFirst),
                  0);
        TilePath expected{{0, 0}, {1, 0}, {2, 0}, {3, 0}};
        if (keepGoalFirst) {
            // Both runs must give the same tiles, so the expected path is only turned round when
            // the goal comes first.
            std::reverse(expected.begin(), expected.end());
        }
        EXPECT_EQ(path, expected) << "keepGoalFirst " << keepGoalFirst;
        ExpectCleanGrid(*calculator);
    }
}

TEST(AStarCalculator, PathToItselfIsOneTileAndLeavesTheGridClean) {
    TestGrid grid{6, 6};
    auto calculator = MakeCalculator(6, 6);
    TilePath path;
    // A budget of 1 is enough, because the start is already the goal and no step has to be costed.
    EXPECT_EQ(calculator->CalcAStarPath(&grid, 2, 3, TestGrid::Cost, 2, 3, kAStarStandardFlags, nullptr, 0, 1, path, 0),
              0);
    EXPECT_EQ(path, (TilePath{{2, 3}}));
    EXPECT_TRUE(grid.calls.empty());
    ExpectCleanGrid(*calculator);
}

TEST(AStarCalculator, WalksAroundAWallAndEveryStepIsANeighbour) {
    TestGrid grid{12, 12};
    // The wall fills rows 0 to 9 of column 5, so the only way across is through rows 10 and 11.
    for (int32_t r = 0; r < 10; ++r) {
        grid.walls.insert({5, r});
    }
    auto calculator = MakeCalculator(12, 12);
    TilePath path;
    ASSERT_EQ(
        calculator->CalcAStarPath(&grid, 0, 0, TestGrid::Cost, 11, 0, kAStarStandardFlags, nullptr, 0, 144, path, 0),
        0);
    // This guards the front and back calls below, which are undefined on an empty path.
    ASSERT_GE(path.size(), 2u);
    EXPECT_EQ(path.front(), (PathTile{0, 0}));
    EXPECT_EQ(path.back(), (PathTile{11, 0}));
    for (size_t i = 1; i < path.size(); ++i) {
        // The order of equally cheap paths isn't tested here. It is enough that neither coordinate
        // changes by more than 1 in a step and that no tile is a wall.
        EXPECT_LE(std::abs(path[i].column - path[i - 1].column), 1);
        EXPECT_LE(std::abs(path[i].row - path[i - 1].row), 1);
        EXPECT_EQ(grid.walls.count({path[i].column, path[i].row}), 0u);
    }
    ExpectCleanGrid(*calculator);
}

TEST(AStarCalculator, FailuresLogTheirReasonAndLeaveThePathAlone) {
    struct Case {
        const char* name;
        int32_t flags;
        int32_t budget;
        bool enclosed;
        bool blockGoal;
        int32_t goalColumn;
        const char* expected;
        const char* absent;
    };
    // The two enclosed cases differ in their flags: the line naming start and goal must be missing
    // with the standard flags and present with 9. In the first case the goal lies right beside the
    // start, yet a budget of 1 is used up before it is reached.
    const Case cases[] = {
        {"budget of 1 beside the goal", kAStarStandardFlags, 1, false, false, 3,
         "AStar searched max num tiles to search.", nullptr},
        {"enclosed start, quiet", kAStarStandardFlags, 100, true, false, 6, "AStar no solution found.", "No path from"},
        {"enclosed start, loud", 9, 100, true, false, 6, "No path from 2,2 to 6,2", nullptr},
        {"blocked goal", kAStarStandardFlags, 100, false, true, 3, "AStar Abort countdown reached.", nullptr},
    };
    for (const Case& c : cases) {
        LogCapture log;
        TestGrid grid{8, 8};
        grid.blockGoal = c.blockGoal;
        if (c.enclosed) {
            // Walls on all eight neighbours of 2,2 leave the search with nothing to expand after
            // the start.
            for (const AStarDirection& d : kAStarDirections) {
                grid.walls.insert({2 + d.columnStep, 2 + d.rowStep});
            }
        }
        auto calculator = MakeCalculator(8, 8);
        // The path starts with a tile no search here would return alone, so any write to it by a
        // failed search shows up.
        TilePath path{{7, 7}};
        EXPECT_EQ(calculator->CalcAStarPath(&grid, 2, 2, TestGrid::Cost, c.goalColumn, 2, c.flags, nullptr, 0, c.budget,
                                            path, 0),
                  1)
            << c.name;
        EXPECT_EQ(path, (TilePath{{7, 7}})) << c.name;
        EXPECT_TRUE(log.Contains(c.expected)) << c.name << "\n" << log.Text();
        if (c.absent) {
            EXPECT_FALSE(log.Contains(c.absent)) << c.name;
        }
        ExpectCleanGrid(*calculator);
    }
}

TEST(AStarCalculator, ABlockedGoalStopsTheSearchAfterSevenMoreExpansions) {
    // The goal beside the start is blocked during the first expansion; seven further nodes are
    // expanded and the eighth ends the search.
    TestGrid grid{20, 20};
    grid.blockGoal = true;
    auto calculator = MakeCalculator(20, 20);
    TilePath path;
    LogCapture log;
    EXPECT_EQ(
        calculator->CalcAStarPath(&grid, 10, 10, TestGrid::Cost, 11, 10, kAStarStandardFlags, nullptr, 0, 400, path, 0),
        1);
    std::vector<std::pair<int32_t, int32_t>> expanded;
    // Calls made in a row from the same tile belong to one expansion, so only a change of the from
    // tile adds an entry.
    for (const auto& call : grid.calls) {
        if (expanded.empty() || expanded.back() != std::make_pair(call[0], call[1])) {
            expanded.emplace_back(call[0], call[1]);
        }
    }
    // The count is the start's own expansion plus the seven allowed after the goal was found
    // blocked.
    EXPECT_EQ(expanded.size(), 8u);
    EXPECT_TRUE(log.Contains("AStar Abort countdown reached."));
}

TEST(AStarCalculator, BudgetOfOneSucceedsWhenStartIsGoal) {
    TestGrid grid{4, 4};
    auto calculator = MakeCalculator(4, 4);
    TilePath path;
    // The same budget fails in the failure cases above with the goal one tile away; here the start
    // is accepted as the goal before the budget matters.
    EXPECT_EQ(calculator->CalcAStarPath(&grid, 1, 1, TestGrid::Cost, 1, 1, kAStarStandardFlags, nullptr, 0, 1, path, 0),
              0);
}

TEST(AStarCalculator, OutsideTheGridOrUnconfiguredFails) {
    LogCapture log;
    TestGrid grid{5, 5};
    auto calculator = MakeCalculator(5, 5);
    TilePath path;
    // On a 5 x 5 grid the last index is 4, so column 5 for the start, and row 5 for the goal in
    // the next call, are each one past the edge.
    EXPECT_EQ(
        calculator->CalcAStarPath(&grid, 5, 0, TestGrid::Cost, 1, 1, kAStarStandardFlags, nullptr, 0, 25, path, 0), 1);
    EXPECT_EQ(
        calculator->CalcAStarPath(&grid, 0, 0, TestGrid::Cost, 1, 5, kAStarStandardFlags, nullptr, 0, 25, path, 0), 1);
    // Coordinates outside the grid fail without a log line, unlike the unconfigured calculator
    // below.
    EXPECT_EQ(log.Text(), "");

    // This one is built directly instead of through MakeCalculator: its fourth argument is -1 and
    // SetWeights is never called.
    CAStarCalculator unready(0, 0, 0, -1, 65535, 0, 5, 5);
    EXPECT_EQ(unready.CalcAStarPath(&grid, 0, 0, TestGrid::Cost, 1, 1, kAStarStandardFlags, nullptr, 0, 25, path, 0),
              1);
    EXPECT_TRUE(log.Contains("Debug Error:  CAStarCalculator::CalcAStarPath - Values for AStar are not yet set."));
}

TEST(AStarCalculator, EqualPrioritiesExpandTheNewestFirst) {
    // Without a heuristic and with one cost everywhere, the start's eight neighbours share one
    // priority: the one generated last (direction 7) is expanded first, then 6, 5, ... 0.
    TestGrid grid{9, 9};
    // With a cost of 1 everywhere the neighbours have cost 1 and their own neighbours 2, so all
    // eight are expanded before any tile of the second ring.
    grid.uniformCost = 1;
    auto calculator = MakeCalculator(9, 9);
    TilePath path;
    calculator->CalcAStarPath(&grid, 4, 4, TestGrid::Cost, 8, 8, kAStarStandardFlags | kAStarNoHeuristic, nullptr, 0,
                              81, path, 0);
    std::vector<std::pair<int32_t, int32_t>> expanded;
    for (const auto& call : grid.calls) {
        if (expanded.empty() || expanded.back() != std::make_pair(call[0], call[1])) {
            expanded.emplace_back(call[0], call[1]);
        }
    }
    // The loop below reads entries 1 to 8, so a shorter list has to stop the test here.
    ASSERT_GE(expanded.size(), 9u);
    for (int32_t k = 7; k >= 0; --k) {
        const AStarDirection& d = kAStarDirections[k];
        // Entry 0 is the start, so direction 7 is expected at entry 1 and direction 0 at entry 8.
        EXPECT_EQ(expanded[static_cast<size_t>(8 - k)], std::make_pair(4 + d.columnStep, 4 + d.rowStep)) << "k " << k;
    }
}

TEST(AStarCalculator, ExpandsInTheSameOrderAsASortedListSearch) {
    // The fixed seed gives the same grids in every run, so a failing trial number can be repeated.
    RuntimeRandom random(77);
    for (int trial = 0; trial < 20; ++trial) {
        TestGrid grid{24, 18};
        for (int i = 0; i < 120; ++i) {
            // The set drops repeated tiles, so a grid gets at most 120 walls among its 432 tiles.
            grid.walls.insert({random.Next() % 24, random.Next() % 18});
        }
        const int32_t sc = random.Next() % 24, sr = random.Next() % 18;
        const int32_t gc = random.Next() % 24, gr = random.Next() % 18;
        // Start and goal may have been drawn on a wall, so both are cleared before the search.
        grid.walls.erase({sc, sr});
        grid.walls.erase({gc, gr});

        // The copy is taken before either search runs, so both start from the same walls and an
        // empty call list.
        TestGrid reference = grid;
        ReferenceSearch::Run(reference, sc, sr, gc, gr);
        auto calculator = MakeCalculator(24, 18);
        TilePath path;
        // The result isn't checked, since the walls may cut off the goal. The budget covers all
        // 432 tiles, so it shouldn't end the search before the reference does.
        calculator->CalcAStarPath(&grid, sc, sr, TestGrid::Cost, gc, gr, kAStarStandardFlags, nullptr, 0, 24 * 18, path,
                                  0);
        // Equal call lists mean the same tiles were expanded in the same order with the same
        // neighbours asked, whether or not a path exists.
        ASSERT_EQ(grid.calls, reference.calls) << "trial " << trial;
        ExpectCleanGrid(*calculator);
    }
}

TEST(AStarCalculator, ReleaseFreesTheGridAndEveryNodeBlock) {
    auto calculator = MakeCalculator(30, 30);
    TestGrid grid{30, 30};
    TilePath path;
    calculator->CalcAStarPath(&grid, 0, 0, TestGrid::Cost, 29, 29, kAStarStandardFlags, nullptr, 0, 900, path, 0);
    // The grid of 900 cells at four bytes each takes 3600 bytes; the nodes and the object itself
    // come on top.
    EXPECT_GT(calculator->GetMemoryBytes(), 30u * 30u * 4u);
    calculator->Release();
    EXPECT_EQ(calculator->GetTilesAcross(), 0);
    // Only the object itself may be counted after the release, so neither cells nor node blocks
    // are left.
    EXPECT_EQ(calculator->GetMemoryBytes(), sizeof(CAStarCalculator));
}

TEST_F(MapTest, PathFinderPoolHandsEachFinderToOneThreadAtATime) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 200;
    std::atomic<int> clashes{0};
    std::mutex holdersLock;
    // The finders now in use by some thread. It is shared by all workers, so it is touched only
    // under holdersLock.
    std::set<CAStarCalculator*> held;
    auto worker = [&](int seed) {
        RuntimeRandom random(static_cast<uint32_t>(seed));
        // Each worker has its own grid because the cost callback appends to its call list without
        // a lock.
        TestGrid grid{45, 45};
        for (int round = 0; round < kRounds; ++round) {
            CAStarCalculator* finder = mapper->GetPathFinder();
            ASSERT_NE(finder, nullptr);
            {
                std::lock_guard<std::mutex> lock(holdersLock);
                // The insert fails when the finder is already in the set, meaning another thread
                // still holds it.
                if (!held.insert(finder).second) {
                    ++clashes;
                }
            }
            TilePath path;
            // The search runs outside the lock so that the threads really overlap. Its result
            // doesn't matter, only that the finder is in use meanwhile.
            finder->CalcAStarPath(&grid, random.Next() % 45, random.Next() % 45, TestGrid::Cost, random.Next() % 45,
                                  random.Next() % 45, kAStarStandardFlags, nullptr, 0, 45 * 45, path, 0);
            {
                std::lock_guard<std::mutex> lock(holdersLock);
                // The entry goes before the finder is handed back. In the other order a second
                // thread could receive the finder while it was still listed, and count a clash
                // that never happened.
                held.erase(finder);
            }
            mapper->ReturnPathFinder(finder);
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back(worker, t + 1);
    }
    for (auto& thread : threads) {
        // The workers hold references to locals of this test, so all of them must end before it
        // does.
        thread.join();
    }
    EXPECT_EQ(clashes.load(), 0);
    // Each of the four threads holds one finder at a time, so the pool never needs a fifth.
    EXPECT_LE(mapper->GetPathFinderCount(), static_cast<size_t>(kThreads));
    EXPECT_GE(mapper->GetPathFinderCount(), 1u);
}

TEST(AStarCalculator, ACircularWalkBackFailsAndTheNextSearchIsUnaffected) {
    // Steps that cost nothing leave every reached tile at cost 0, so the walk back from the goal
    // runs in a circle.
    TestGrid grid{4, 4};
    grid.uniformCost = 0;
    // TestGrid::Cost takes a uniform cost of 0 as unset, so free steps need their own callback.
    // Without captures the lambda converts to a plain function pointer.
    auto free = [](void*, CAStarCalculator*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; };
    auto calculator = MakeCalculator(4, 4);
    LogCapture log;
    TilePath path;
    EXPECT_EQ(calculator->CalcAStarPath(&grid, 0, 3, free, 3, 3, kAStarStandardFlags | kAStarNoHeuristic, nullptr, 0,
                                        16, path, 0),
              1);
    EXPECT_TRUE(log.Contains("Circular path in AStar*"));
    // Unlike the failures that leave the path alone, this one happens during the walk back, so the
    // path already holds tiles, beginning with the goal at 3,3.
    EXPECT_GT(path.size(), 1u);
    EXPECT_EQ(path.front(), (PathTile{3, 3}));
    ExpectCleanGrid(*calculator);

    // The failed walk passed the diagonal; the next walk takes it again.
    ASSERT_NE(std::find(path.begin(), path.end(), PathTile{2, 2}), path.end());
    // The same calculator is used again on purpose: anything the failed walk left on 2,2 would
    // disturb a path that has to cross that tile.
    TilePath next;
    EXPECT_EQ(
        calculator->CalcAStarPath(&grid, 0, 0, TestGrid::Cost, 3, 3, kAStarStandardFlags, nullptr, 0, 16, next, 0), 0);
    // Three diagonal steps cost 9 and any other way costs more, so this is the only cheapest path.
    EXPECT_EQ(next, (TilePath{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
}
