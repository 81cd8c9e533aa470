// The element pool over the "Helper" memory pool.
#include "Foundation/QVPool.h"

#include "Foundation/MemManager.h"
#include "Foundation/MemPools.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

namespace {
// The Helper pool is shared by the whole process, so its live byte count need not be zero when a
// test starts. Tests take a reading first and compare differences.
uint64_t HelperBytes() {
    return GetMemPool(MemPool::Helper).GetLiveBytes();
}
} // namespace

TEST(QVPool, GrowsByBlocksAndAccountsForEveryByte) {
    uint64_t before = HelperBytes();
    {
        QVPool pool;
        pool.SetElementSize(4);
        EXPECT_EQ(pool.GetTotalBytes(), 0u);
        std::vector<void*> elements;
        elements.push_back(pool.Alloc());
        EXPECT_EQ(pool.GetBlockCount(), 1u);
        uint32_t perBlock = pool.GetTotalBytes();
        // A lower bound of 50 * (4 + 4) + 8 = 408 bytes, so a stride widened for pointers or
        // alignment still passes. The exact size is kept in perBlock for the comparison after the
        // second growth.
        EXPECT_GE(perBlock, 50u * (4u + 4u) + 8u);
        EXPECT_EQ(HelperBytes() - before, pool.GetTotalBytes());
        // One element is already out, so 49 more use up the block of 50 without a second growth.
        for (int i = 1; i < 50; ++i) {
            elements.push_back(pool.Alloc());
        }
        EXPECT_EQ(pool.GetBlockCount(), 1u);
        elements.push_back(pool.Alloc()); // the 51st grows again
        EXPECT_EQ(pool.GetBlockCount(), 2u);
        EXPECT_EQ(pool.GetTotalBytes(), 2 * perBlock);
        EXPECT_EQ(HelperBytes() - before, pool.GetTotalBytes());
        // A set drops duplicates, so a size of 51 means no address was handed out twice, across
        // both blocks.
        EXPECT_EQ(std::set<void*>(elements.begin(), elements.end()).size(), 51u);
    }
    EXPECT_EQ(HelperBytes(), before); // the destructor returns everything
}

TEST(QVPool, HandsOutTheBlocksLastElementFirstAndReusesFreedOnes) {
    QVPool pool;
    pool.SetElementSize(12);
    auto* first = static_cast<uint8_t*>(pool.Alloc());
    auto* second = static_cast<uint8_t*>(pool.Alloc());
    // The first element lies one stride above the second, because a fresh block is handed out from
    // its end downwards.
    EXPECT_EQ(first - second, static_cast<ptrdiff_t>(pool.GetStride()));
    pool.Free(first);
    EXPECT_EQ(pool.Alloc(), first);
    // The order of these two frees matters: first goes back last, so it lies on top of the free
    // list and must come out before second.
    pool.Free(second);
    pool.Free(first);
    EXPECT_EQ(pool.Alloc(), first); // the last freed comes back first
    EXPECT_EQ(pool.Alloc(), second);
}

TEST(QVPool, ElementsStartZeroedOrAsTheTemplateAndHoldAlignedValues) {
    struct Record {
        void* link;
        double value;
        uint32_t flags;
    };
    QVPool pool;
    pool.SetElementSize(sizeof(Record));
    // Three per growth means the loop below empties the first block. The records are still held
    // when the template is set, so the next Alloc has to grow a second block.
    pool.SetElementsPerGrowth(3);
    std::vector<Record*> records;
    for (int i = 0; i < 3; ++i) {
        auto* r = static_cast<Record*>(pool.Alloc());
        ASSERT_EQ(reinterpret_cast<uintptr_t>(r) % alignof(Record), 0u);
        EXPECT_EQ(r->link, nullptr);
        EXPECT_EQ(r->flags, 0u);
        // Filling an element whole must not disturb the pool's own links.
        std::memset(static_cast<void*>(r), 0xAB, sizeof(Record));
        r->value = 1.5 * i;
        records.push_back(r);
    }
    Record pattern{nullptr, 9.0, 0xFEEDu};
    pool.SetTemplate(&pattern);
    auto* fromTemplate = static_cast<Record*>(pool.Alloc());
    EXPECT_EQ(fromTemplate->value, 9.0);
    EXPECT_EQ(fromTemplate->flags, 0xFEEDu);
    for (Record* r : records) {
        pool.Free(r);
    }
    EXPECT_EQ(pool.GetBlockCount(), 2u);
    // The template's element was never freed singly; FreeAll drops both blocks with it, and
    // pointers into them are dead from here on.
    pool.FreeAll();
    EXPECT_EQ(pool.GetBlockCount(), 0u);
    EXPECT_EQ(pool.GetTotalBytes(), 0u);
    EXPECT_EQ(static_cast<Record*>(pool.Alloc())->flags, 0xFEEDu); // the template outlives FreeAll
    pool.Clear();
    // Clear leaves the pool usable without another SetElementSize.
    EXPECT_EQ(static_cast<Record*>(pool.Alloc())->flags, 0u); // but not Clear
}

TEST(QVPool, CannotGrowWithoutASizeOrMemory) {
    LogCapture log;
    QVPool pool;
    EXPECT_EQ(pool.Alloc(), nullptr);
    EXPECT_TRUE(log.Contains("ASSERT ERROR in file Source/helpers"));

    pool.SetElementSize(8);
    pool.SetElementsPerGrowth(0);
    EXPECT_EQ(pool.Grow(), 1);

    pool.SetElementsPerGrowth(10);
    // Just one allocation is made to fail, so the last Alloc of the test succeeds without anything
    // being reset.
    GetMemPool(MemPool::Helper).FailNextAllocations(1);
    EXPECT_EQ(pool.Alloc(), nullptr);
    EXPECT_TRUE(log.Contains("Debug Error:  Memory allocation #1 failed in QVPool::Grow"));
    EXPECT_EQ(pool.GetTotalBytes(), 0u);
    EXPECT_NE(pool.Alloc(), nullptr); // and grows once memory is there again
}
