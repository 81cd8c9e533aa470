// The kept block of large pages and the block made ahead.
#include "Foundation/LargePages.h"

#include <gtest/gtest.h>

#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {
// How many pages of the block the system has in memory.
size_t ResidentPages(void* block, size_t bytes) {
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident((bytes + page - 1) / page);
    if (mincore(block, bytes, resident.data()) != 0) {
        return 0;
    }
    size_t count = 0;
    for (unsigned char flags : resident) {
        count += flags & 1u;
    }
    return count;
}
} // namespace

// A block made ahead is the next block handed out, every page of it already in memory; a block
// asked for beyond it is a new one.
TEST(LargePages, ABlockMadeAheadIsHandedOutWithItsPagesInMemory) {
    largepages::FreeKept();
    constexpr size_t kBytes = 3 * 1024 * 1024 + 17;
    const size_t rounded = 2 * largepages::kLargePage;
    const size_t pages = rounded / static_cast<size_t>(sysconf(_SC_PAGESIZE));
    largepages::PrepareAhead(kBytes);
    void* block = largepages::Allocate(kBytes);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(ResidentPages(block, rounded), pages);

    // Handed back, it is kept: made ahead again for no more, nothing new is made.
    largepages::Release(block, kBytes);
    largepages::PrepareAhead(kBytes);
    EXPECT_EQ(largepages::Allocate(kBytes), block);
    largepages::Release(block, kBytes);

    void* larger = largepages::Allocate(3 * largepages::kLargePage);
    ASSERT_NE(larger, nullptr);
    EXPECT_NE(larger, block);
    largepages::Release(larger, 3 * largepages::kLargePage);
    largepages::FreeKept();
}
