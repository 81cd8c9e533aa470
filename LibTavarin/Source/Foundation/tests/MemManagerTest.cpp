/*
 * Checks the MemManager pool: blocks with 0xCC guard bytes on both sides, and the reports made
 * when a guard is damaged or a block is left over. Tests write inside or just outside a block and
 * then look at the status, the caller's pointer and the captured log. Free sets the pointer to
 * null only when it releases the block, so an unchanged pointer means that it refused. Where the
 * destructor's own report is wanted, the pool lives in an inner scope and ends before the log is
 * read.
 */
#include "Foundation/MemManager.h"

#include "LogCapture.h"
#include "Platform/Os/DebugOutput.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
bool AllBytes(const uint8_t* p, size_t n, uint8_t value) {
    for (size_t i = 0; i < n; ++i) {
        if (p[i] != value) {
            return false;
        }
    }
    return true;
}
} // namespace

TEST(MemManager, NewBlocksReadAsGuardBytesAndResizeZeroFillsGrowth) {
    LogCapture log;
    MemManager pool("Test");
    uint8_t* block = nullptr;
    ASSERT_EQ(pool.Allocate(&block, 4, "Source/test", 10), kStatusOk);
    EXPECT_TRUE(AllBytes(block, 4, 0xCC));
    std::memcpy(block, "abcd", 4);

    // Growing keeps the old bytes and fills the new ones with 0, while a new block from Allocate
    // reads as 0xCC. The pool gets the pointer's address, so it can store the place of the new
    // block there.
    ASSERT_EQ(pool.Resize(&block, 8), kStatusOk);
    EXPECT_EQ(std::memcmp(block, "abcd", 4), 0);
    EXPECT_TRUE(AllBytes(block + 4, 4, 0));
    EXPECT_EQ(pool.GetBlockSize(block), 8u);

    uint8_t* unset = nullptr;
    ASSERT_EQ(pool.Resize(&unset, 6), kStatusOk); // a null pointer gets a zero-filled block
    EXPECT_TRUE(AllBytes(unset, 6, 0));

    void* copy = nullptr;
    void* source = block;
    ASSERT_EQ(pool.Duplicate(&source, &copy), kStatusOk);
    EXPECT_EQ(std::memcmp(copy, block, 8), 0);
    EXPECT_NE(copy, static_cast<void*>(block));

    pool.Free(&block);
    pool.Free(&unset);
    pool.Free(&copy);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(pool.GetLiveBlockCount(), 0u);
    EXPECT_EQ(pool.CheckMemoryIntegrity(), 1);
    // Correct use writes nothing to the log.
    EXPECT_EQ(log.Text(), "");
}

TEST(MemManager, OverrunIsReportedAndTheBlockKept) {
    LogCapture log;
    {
        MemManager pool("Overrun");
        uint8_t* block = nullptr;
        ASSERT_EQ(pool.Allocate(&block, 16, "Source/test", 42), kStatusOk);
        // The guard begins directly behind the 16 bytes asked for, so this changes its first byte,
        // the "0" that leads the eight printed below.
        block[16] = 0; // one byte past the end
        uint8_t* kept = block;
        pool.Free(&block);
        EXPECT_EQ(block, kept) << "a damaged block is never released";
        EXPECT_TRUE(pool.ValidPointer(block));
        EXPECT_EQ(pool.CheckMemoryIntegrity(), 0);
    }
    std::vector<std::string> expected = {
        "Debug Message:  Memory overflow detected in memory system Overrun",
        // the explicit integrity check
        "Debug Message:  Memory overflow: 0 cc cc cc cc cc cc cc ",
        "Debug Message:  Memory integrity lost on memory system Overrun",
        // the destructor's check, its error line and the leak report
        "Debug Message:  Memory overflow: 0 cc cc cc cc cc cc cc ",
        "Debug Message:  Memory integrity lost on memory system Overrun",
        "Debug Error:  Memory integrity lost on memory system Overrun",
        "Debug Message:  Unallocated Mem: 16 bytes of memory from line 42 of Source/test",
        "Debug Message:  Not all memory has been freed from memory system Overrun.",
        "Debug Message:     16 bytes of memory still allocated.",
    };
    EXPECT_EQ(log.Lines(), expected);
}

TEST(MemManager, BlocksForOverwriteAreGuardedAsAnyOther) {
    LogCapture log;
    MemManager pool("Unfilled");
    uint8_t* block = nullptr;
    ASSERT_EQ(pool.AllocateForOverwrite(&block, 24, "Source/test", 7), kStatusOk);
    EXPECT_EQ(pool.GetBlockSize(block), 24u);
    // The test fills the block before reading it, since this kind of allocation is for callers who
    // write every byte themselves.
    std::memset(block, 0x5A, 24);
    EXPECT_EQ(pool.CheckMemoryIntegrity(), 1) << "all 24 bytes are the caller's";
    block[24] = 0; // one byte past the end
    uint8_t* kept = block;
    pool.Free(&block);
    EXPECT_EQ(block, kept) << "a damaged block is never released";
    EXPECT_TRUE(log.Contains("Memory overflow detected in memory system Unfilled"));
    // The rear guard is put back first, so that the next check fails because of the front guard
    // alone.
    block[24] = static_cast<uint8_t>(0xCC);
    // The front guard's printed bytes begin eight before the block, so 0x22 appears first in the
    // report. Damage at block[-1] would appear last.
    block[-8] = 0x22;
    EXPECT_EQ(pool.CheckMemoryIntegrity(), 0);
    EXPECT_TRUE(log.Contains("Memory underflow: 22 cc cc cc cc cc cc cc "));
    block[-8] = static_cast<uint8_t>(0xCC);

    // A resize and a copy fill every byte of their new blocks themselves; the guards hold.
    ASSERT_EQ(pool.Resize(&block, 40), kStatusOk);
    EXPECT_TRUE(AllBytes(block, 24, 0x5A));
    EXPECT_TRUE(AllBytes(block + 24, 16, 0));
    void* copy = nullptr;
    void* source = block;
    ASSERT_EQ(pool.Duplicate(&source, &copy), kStatusOk);
    EXPECT_EQ(std::memcmp(copy, block, 40), 0);
    EXPECT_EQ(pool.CheckMemoryIntegrity(), 1);
    pool.Free(&block);
    pool.Free(&copy);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(pool.GetLiveBlockCount(), 0u);
}

TEST(MemManager, UnderrunIsReportedWithAnAssertion) {
    LogCapture log;
    MemManager pool("Under");
    uint8_t* block = nullptr;
    ASSERT_EQ(pool.Allocate(&block, 8, "Source/test", 1), kStatusOk);
    block[-1] = 0x11;
    pool.Free(&block);
    EXPECT_NE(block, nullptr);
    EXPECT_TRUE(log.Contains("Memory underflow detected in memory system Under"));
    EXPECT_EQ(pool.CheckMemoryIntegrity(), 0);
    EXPECT_TRUE(log.Contains("ASSERT ERROR in file Source/memman"));
    EXPECT_TRUE(log.Contains("Memory underflow: cc cc cc cc cc cc cc 11 "));
    block[-1] = static_cast<uint8_t>(0xCC); // repair so the pool can release it
    pool.Free(&block);
    EXPECT_EQ(block, nullptr);
}

// The block allocated without a source file gets no line of its own, but its 7 bytes are in the
// total: 20 + 10 + 7 = 37.
TEST(MemManager, LeakReportListsNewestFirst) {
    LogCapture log;
    {
        MemManager pool("Leaky");
        void* a = nullptr;
        void* b = nullptr;
        void* unlisted = nullptr;
        pool.Allocate(&a, 10, "Source/a", 5);
        pool.Allocate(&b, 20, "Source/b", 6);
        pool.Allocate(&unlisted, 7, nullptr, 0); // counted, not listed
    }
    std::vector<std::string> expected = {
        "Debug Message:  Unallocated Mem: 20 bytes of memory from line 6 of Source/b",
        "Debug Message:  Unallocated Mem: 10 bytes of memory from line 5 of Source/a",
        "Debug Message:  Not all memory has been freed from memory system Leaky.",
        "Debug Message:     37 bytes of memory still allocated.",
    };
    EXPECT_EQ(log.Lines(), expected);
}

TEST(MemManager, ZeroSizeBlocksAreMadeButNeverFound) {
    LogCapture log;
    MemManager pool("Zero");
    void* block = nullptr;
    // A size of 0 succeeds with a warning and gives a pointer that is not null, but the pool
    // cannot find the block by that pointer. Free therefore leaves the pointer as it is, and the
    // block stays in the live count.
    ASSERT_EQ(pool.Allocate(&block, 0, "Source/test", 3), kStatusOk);
    EXPECT_NE(block, nullptr);
    EXPECT_TRUE(log.Contains("Trying to allocate memory of size 0"));
    void* same = block;
    pool.Free(&block);
    EXPECT_EQ(block, same);
    EXPECT_TRUE(log.Contains("MemMan: Unable to find pointer in GetBlockInfo.  Memory system: Zero"));
    EXPECT_EQ(pool.GetLiveBlockCount(), 1u);
}

TEST(MemManager, PointersIntoTheMiddleAreRefused) {
    LogCapture log;
    MemManager pool("Middle");
    uint8_t* block = nullptr;
    ASSERT_EQ(pool.Allocate(&block, 32, "Source/test", 3), kStatusOk);
    EXPECT_TRUE(pool.ValidPointer(block));
    // Only the start of a block is a valid pointer; an address inside it is refused by Free and
    // Resize alike, and the block keeps its size of 32.
    EXPECT_FALSE(pool.ValidPointer(block + 5));
    uint8_t* inner = block + 5;
    pool.Free(&inner);
    EXPECT_EQ(inner, block + 5);
    EXPECT_EQ(pool.Resize(&inner, 64), kStatusFailed);
    EXPECT_EQ(pool.GetBlockSize(block), 32u);

    int outside = 0;
    EXPECT_FALSE(pool.ValidPointer(&outside));
    EXPECT_TRUE(log.Contains("Unable to find pointer in GetBlockInfo"));
    pool.Free(&block);
    EXPECT_EQ(pool.GetLiveBlockCount(), 0u);
}

TEST(MemManager, OutOfMemoryIsReportedAndLeavesTheCallerUntouched) {
    LogCapture log;
    std::vector<std::string> boxes;
    // The presenter receives the message box texts in place of a window. It holds a reference to
    // boxes, so it has to be removed before that vector goes out of scope.
    os::SetMessageBoxPresenter([&](std::string_view text, std::string_view caption, os::MessageBoxIcon) {
        boxes.push_back(std::string(caption) + ": " + std::string(text));
    });
    MemManager pool("Exhausted");
    // This address is only compared, never read through. Finding it unchanged shows that a failed
    // Allocate does not write to the caller's pointer.
    void* block = reinterpret_cast<void*>(0x1234);
    pool.FailNextAllocations(1);
    EXPECT_EQ(pool.Allocate(&block, 64, "Source/test", 1), kStatusFailed);
    EXPECT_EQ(block, reinterpret_cast<void*>(0x1234));
    EXPECT_EQ(pool.GetStatus(), kStatusOutOfMemory);

    void* source = nullptr;
    void* copy = reinterpret_cast<void*>(0x1);
    // The forced failure was used up by the call above, so this allocation succeeds and gives
    // Duplicate a real source.
    pool.Allocate(&source, 8, "Source/test", 2);
    pool.FailNextAllocations(1);
    EXPECT_EQ(pool.Duplicate(&source, &copy), kStatusFailed);
    // Unlike Allocate, a failed Duplicate sets the caller's pointer to null.
    EXPECT_EQ(copy, nullptr);
    os::SetMessageBoxPresenter({});

    // Two failed calls present three boxes, so the number of boxes is not the number of failures.
    EXPECT_EQ(boxes,
              (std::vector<std::string>{"Error: Out of Memory.", "Error: Out of Memory.", "Error: Out of Memory."}));
    EXPECT_TRUE(log.Contains("Debug Message:  Error allocating memory."));
    pool.Free(&source);
}

TEST(MemManager, LongNamesAreCut) {
    MemManager pool("A name of more than twenty-nine characters");
    // The first 29 characters are kept. A pool made without a name calls itself "Unknown".
    EXPECT_EQ(std::string(pool.GetName()), "A name of more than twenty-ni");
    MemManager unnamed;
    EXPECT_EQ(std::string(unnamed.GetName()), "Unknown");
}
