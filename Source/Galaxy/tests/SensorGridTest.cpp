// The fog of war: the shapes sources stamp, their counting, exploration marks per tile and
// sector, and the unexplored-tile listing.
#include "Galaxy/SensorGrid.h"

#include <gtest/gtest.h>

#include <set>

namespace {
using Tiles = std::set<std::pair<int32_t, int32_t>>;

// Every tile is asked, so comparing the result with an expected set catches a tile stamped by
// mistake as well as one left out.
Tiles InRange(const CSensorGrid& grid) {
    Tiles tiles;
    for (int32_t x = 0; x < grid.GetTilesAcross(); ++x) {
        for (int32_t y = 0; y < grid.GetTilesDown(); ++y) {
            if (grid.IsInSensorRange(x, y)) {
                tiles.emplace(x, y);
            }
        }
    }
    return tiles;
}

Tiles Around(int32_t x, int32_t y, std::initializer_list<std::pair<int32_t, int32_t>> offsets) {
    Tiles tiles;
    for (auto [dx, dy] : offsets) {
        tiles.emplace(x + dx, y + dy);
    }
    return tiles;
}
} // namespace

TEST(SensorGrid, StampShapesByRadius) {
    const auto block = {std::pair{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 0}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};
    // Radius 2 reaches the 3 x 3 block and the four tiles two steps straight out, 13 in all. A
    // tile such as (12, 11) is sqrt(5) = 2.24 away and stays dark.
    Tiles plus = Around(10, 10, block);
    plus.insert({{8, 10}, {12, 10}, {10, 8}, {10, 12}});
    struct Case {
        float radius;
        Tiles expected;
    };
    // Radius 0 still stamps the source's own tile, and 1.5 includes the block's corners, which are
    // 1.41 away.
    const Case cases[] = {
        {0.0f, Around(10, 10, {{0, 0}})},
        {1.5f, Around(10, 10, block)},
        {2.0f, plus},
    };
    for (const Case& c : cases) {
        CSensorGrid grid;
        grid.Init(30, 30, 15);
        ASSERT_TRUE(grid.AddSensorSource(10, 10, c.radius));
        EXPECT_EQ(InRange(grid), c.expected) << "radius " << c.radius;
    }
}

TEST(SensorGrid, SourcesAtTheEdgeStampOnlyTheGrid) {
    CSensorGrid grid;
    grid.Init(30, 30, 15);
    ASSERT_TRUE(grid.AddSensorSource(0, 0, 1.5f));
    // Five of the block's nine tiles have a negative coordinate and are dropped; the other four
    // remain.
    EXPECT_EQ(InRange(grid), (Tiles{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
    // A source must itself stand on the grid, here columns 0 to 29. Radius 3 would reach inside
    // from column 30 or -1, yet both are refused and not listed.
    EXPECT_FALSE(grid.AddSensorSource(30, 0, 3.0f));
    EXPECT_FALSE(grid.AddSensorSource(-1, 4, 3.0f));
    EXPECT_EQ(grid.GetSources().size(), 1u);
}

TEST(SensorGrid, SourcesCountAndExplorationStays) {
    CSensorGrid grid;
    grid.Init(30, 30, 15);
    grid.AddSensorSource(5, 5, 1.0f);
    grid.AddSensorSource(5, 5, 1.0f);
    // The tile counts both sources, but the sector counts each explored tile once: the centre and
    // its four neighbours make 5, not 10.
    EXPECT_EQ(grid.GetCell(5, 5).sensorCount, 2);
    EXPECT_EQ(grid.GetSectorExploredCount(0, 0), 5);
    EXPECT_TRUE(grid.RemoveSensorSource(5, 5));
    EXPECT_TRUE(grid.IsInSensorRange(5, 5));
    EXPECT_TRUE(grid.RemoveSensorSource(5, 5));
    EXPECT_FALSE(grid.IsInSensorRange(5, 5));
    EXPECT_TRUE(grid.IsExplored(5, 5));
    EXPECT_TRUE(grid.IsSectorExplored(0, 0));
    EXPECT_FALSE(grid.IsSectorExplored(1, 0));
    EXPECT_EQ(grid.GetSectorExploredCount(0, 0), 5);
    // With no source at (7, 7) the removal is refused, and the count stays 0 instead of going
    // below it.
    EXPECT_FALSE(grid.RemoveSensorSource(7, 7));
    EXPECT_EQ(grid.GetCell(7, 7).sensorCount, 0);
}

TEST(SensorGrid, RevealAllAnswersTrueEverywhere) {
    CSensorGrid grid;
    grid.Init(30, 30, 15);
    grid.SetRevealAll(1);
    EXPECT_TRUE(grid.IsExplored(100, 100));
    EXPECT_TRUE(grid.IsInSensorRange(-3, 2));
    EXPECT_TRUE(grid.IsSectorExplored(9, 9));
    // Filled beforehand to show that the call empties the list even when it finds nothing.
    std::vector<uint32_t> tiles{1, 2};
    EXPECT_EQ(grid.CollectUnexploredTiles(tiles, 0, 0, 29, 29), 0);
    EXPECT_TRUE(tiles.empty());
}

TEST(SensorGrid, SectorsOfAGridThatIsNoMultipleOfTheSectorSize) {
    CSensorGrid grid;
    grid.Init(20, 20, 0);
    EXPECT_EQ(grid.GetSectorSize(), 1);
    grid.Init(20, 20, 15);
    // 20 / 15 rounds down to one sector, so tiles 15 to 19 lie in none. Tile (17, 17) keeps its
    // own exploration mark, while sector (1, 1) reads as unexplored and ignores a count written to
    // it.
    EXPECT_EQ(grid.GetSectorsAcross(), 1);
    grid.AddSensorSource(17, 17, 1.0f);
    EXPECT_TRUE(grid.IsExplored(17, 17));
    EXPECT_FALSE(grid.IsSectorExplored(1, 1));
    EXPECT_EQ(grid.GetSectorExploredCount(1, 1), 0);
    grid.SetSectorExploredCount(1, 1, 4);
    EXPECT_EQ(grid.GetSectorExploredCount(1, 1), 0);
}

TEST(SensorGrid, UnexploredTilesComeSortedByRowThenColumn) {
    CSensorGrid grid;
    grid.Init(10, 10, 5);
    grid.SetCell(1, 0, 0, 1);
    std::vector<uint32_t> tiles;
    // Column -1 is clipped away, leaving columns 0 to 2 of rows 0 and 1: six tiles less the
    // explored one.
    ASSERT_EQ(grid.CollectUnexploredTiles(tiles, -1, 0, 2, 1), 5);
    // The row is in the high 16 bits and the column in the low ones, so 0x00010002 is column 2 of
    // row 1 and ascending numbers run row by row.
    const std::vector<uint32_t> expected{0x00000000u, 0x00000002u, 0x00010000u, 0x00010001u, 0x00010002u};
    EXPECT_EQ(tiles, expected);
}
