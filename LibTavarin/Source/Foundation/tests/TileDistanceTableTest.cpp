// Tile distances by table and computed, and the position latch.
#include "Foundation/TileDistanceTable.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(TileDistanceTable, LooksUpInsideAndComputesOutside) {
    CTileDistanceTable table;
    EXPECT_FLOAT_EQ(table.Get(3, 4), 5.0f); // no table yet
    table.Build(3, 4);
    EXPECT_EQ(table.GetRowCount(), 3u);
    EXPECT_EQ(table.GetColumnCount(), 4u);
    EXPECT_FLOAT_EQ(table.Get(2, 3), std::sqrt(13.0f));
    EXPECT_FLOAT_EQ(table.Get(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(table.Get(3, 0), 3.0f); // 3 is not below the row count
    EXPECT_FLOAT_EQ(table.Get(0, 4), 4.0f);
    EXPECT_FLOAT_EQ(table.Distance(5, 5, 2, 1), 5.0f);
    EXPECT_FLOAT_EQ(table.Distance(2, 1, 5, 5), 5.0f);
    EXPECT_FLOAT_EQ(table.Distance(-3, 0, 0, 4), 5.0f);
    // Offsets far outside: the sum of squares wraps at 32 bits, as the table's users expect.
    EXPECT_FLOAT_EQ(table.Get(65536, 0), 0.0f);

    table.Build(10, 2); // a rebuild replaces the old rows
    EXPECT_FLOAT_EQ(table.Get(9, 1), std::sqrt(82.0f));
    EXPECT_FLOAT_EQ(table.Get(2, 3), std::sqrt(13.0f));

    table.Free();
    EXPECT_EQ(table.GetRowCount(), 0u);
    EXPECT_FLOAT_EQ(table.Get(2, 3), std::sqrt(13.0f));
    table.Build(5, 0);
    EXPECT_FLOAT_EQ(table.Get(1, 1), std::sqrt(2.0f));
    table.Reset();
    EXPECT_EQ(table.GetColumnCount(), 0u);
}

TEST(TileDistanceTable, RefusesATableTooLargeToBuild) {
    LogCapture log;
    CTileDistanceTable table;
    table.Build(100000, 100000);
    EXPECT_EQ(table.GetRowCount(), 0u);
    EXPECT_FLOAT_EQ(table.Get(6, 8), 10.0f);
    EXPECT_TRUE(log.Contains("too large"));
}

TEST(PointLatch, LatchKeepsACopy) {
    PointLatch latch;
    latch.current = {10, 20, 30};
    PointLatch::Point latched = latch.Latch();
    latch.current.x = 99;
    EXPECT_EQ(latched.x, 10);
    EXPECT_EQ(latch.saved.x, 10);
    EXPECT_EQ(latch.saved.z, 30);
}
