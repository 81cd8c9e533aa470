#include "Platform/Os/Memory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

namespace {

// A zeroed block of three pages and a half (of 4 KB), written with ones.
struct FilledPages {
    FilledPages() : block(static_cast<uint8_t*>(os::AllocateZeroedPages(kBytes))) {
        for (size_t i = 0; block != nullptr && i < kBytes; ++i) {
            block[i] = 1;
        }
    }
    ~FilledPages() { os::FreeZeroedPages(block, kBytes); }
    FilledPages(const FilledPages&) = delete;
    FilledPages& operator=(const FilledPages&) = delete;
    static constexpr size_t kBytes = 14336;
    uint8_t* block;
};

} // namespace

TEST(ZeroedPages, ComeZeroed) {
    constexpr size_t kBytes = 3 * 4096 + 100;
    auto* block = static_cast<const uint8_t*>(os::AllocateZeroedPages(kBytes));
    ASSERT_NE(block, nullptr);
    size_t nonZero = 0;
    for (size_t i = 0; i < kBytes; ++i) {
        nonZero += block[i] != 0 ? 1 : 0;
    }
    EXPECT_EQ(nonZero, 0u);
    os::FreeZeroedPages(const_cast<uint8_t*>(block), kBytes);
    EXPECT_EQ(os::AllocateZeroedPages(0), nullptr);
}

// Exactly the bytes asked are zero afterwards, whether the range holds whole pages (handed back)
// or lies within one page, and whatever its ends' alignment.
TEST(ZeroedPages, ZeroExactlyTheRangeAsked) {
    struct Case {
        const char* name;
        size_t offset;
        size_t length;
    };
    for (const Case& c : {Case{"whole pages", 4096, 8192}, Case{"unaligned ends across pages", 100, 10000},
                          Case{"within one page", 5000, 300}, Case{"to the block's end", 3000, 14336 - 3000},
                          Case{"nothing", 700, 0}}) {
        FilledPages pages;
        ASSERT_NE(pages.block, nullptr);
        os::ZeroPages(pages.block, c.offset, c.length);
        size_t wrong = 0;
        for (size_t i = 0; i < FilledPages::kBytes; ++i) {
            const bool inRange = i >= c.offset && i < c.offset + c.length;
            wrong += pages.block[i] != (inRange ? 0 : 1) ? 1 : 0;
        }
        EXPECT_EQ(wrong, 0u) << c.name;
    }
}

// A block handed back and taken again comes zeroed whatever was written to it (whole pages, a
// page's last byte, the block's last byte), and is the same block, kept rather than freed; a
// block of another size is not taken for it.
TEST(ReusablePages, ComeBackZeroedWhereverTheyWereWritten) {
    constexpr size_t kBytes = 5 * 4096 + 300;
    auto* block = static_cast<uint8_t*>(os::AcquireReusablePages(kBytes));
    ASSERT_NE(block, nullptr);
    for (size_t i = 4096; i < 3 * 4096; ++i) {
        block[i] = 7;
    }
    block[4095] = 1;
    block[kBytes - 1] = 2;
    // A page only read stays as the system's zero page.
    volatile uint8_t read = block[3 * 4096 + 10];
    (void)read;
    os::ReleaseReusablePages(block, kBytes);

    auto* other = static_cast<uint8_t*>(os::AcquireReusablePages(kBytes + 4096));
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, block) << "a block of another size";
    auto* again = static_cast<uint8_t*>(os::AcquireReusablePages(kBytes));
    ASSERT_EQ(again, block) << "the kept block is taken again";
    size_t nonZero = 0;
    for (size_t i = 0; i < kBytes; ++i) {
        nonZero += again[i] != 0 ? 1 : 0;
    }
    EXPECT_EQ(nonZero, 0u);
    os::ReleaseReusablePages(again, kBytes);
    os::ReleaseReusablePages(other, kBytes + 4096);
}
