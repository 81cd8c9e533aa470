// Large-page blocks with one kept for reuse, and the kept block made ahead on a thread.
#include "Foundation/LargePages.h"

#include <cstdlib>
#include <mutex>
#include <thread>

#include <sys/mman.h>

namespace largepages {
namespace {

// Rounds up to whole large pages: 1 byte gives 2 MiB, 2 MiB and 1 byte give 4 MiB, and 0 stays 0.
// Allocate and Release both round, so their sizes compare.
size_t Rounded(size_t bytes) {
    return (bytes + kLargePage - 1) / kLargePage * kLargePage;
}

struct Kept {
    // Guards block and bytes. The preparing thread takes it in Release, so waiting for that thread
    // while holding it would deadlock: callers wait first and lock afterwards.
    std::mutex mutex;
    void* block = nullptr;
    size_t bytes = 0;
    // The thread making a block ahead; joined before any block is handed out, and at exit.
    std::mutex preparingMutex;
    std::thread preparing;
    // Destroying a std::thread that is still joinable ends the process.
    ~Kept() { WaitForPreparing(); }

    void WaitForPreparing() {
        std::lock_guard<std::mutex> lock(preparingMutex);
        if (preparing.joinable()) {
            preparing.join();
        }
    }
};

Kept& TheKept() {
    static Kept kept;
    return kept;
}

void* NewBlock(size_t rounded) {
    // aligned_alloc wants a size that is a multiple of the alignment, hence the rounded size.
    void* block = std::aligned_alloc(kLargePage, rounded);
    if (block != nullptr) {
        ::madvise(block, rounded, MADV_HUGEPAGE);
    }
    return block;
}

// Every page of the block backed: in one call where the system can, else a write to each page.
void TouchPages(void* block, size_t rounded) {
    if (::madvise(block, rounded, MADV_POPULATE_WRITE) == 0) {
        return;
    }
    constexpr size_t kSmallPage = 4096;
    // Volatile, since the compiler could otherwise drop writes that nothing here reads. They
    // overwrite the contents, so this is for fresh blocks.
    auto* bytes = static_cast<volatile unsigned char*>(block);
    for (size_t at = 0; at < rounded; at += kSmallPage) {
        bytes[at] = 0;
    }
}

} // namespace

void* Allocate(size_t bytes) {
    const size_t rounded = Rounded(bytes);
    Kept& kept = TheKept();
    kept.WaitForPreparing();
    {
        std::lock_guard<std::mutex> lock(kept.mutex);
        if (kept.block != nullptr && kept.bytes >= rounded) {
            void* block = kept.block;
            kept.block = nullptr;
            kept.bytes = 0;
            return block;
        }
    }
    return NewBlock(rounded);
}

void Release(void* block, size_t bytes) {
    if (block == nullptr) {
        return;
    }
    const size_t rounded = Rounded(bytes);
    // Unless the block is kept below, it is the one freed.
    void* freed = block;
    {
        Kept& kept = TheKept();
        std::lock_guard<std::mutex> lock(kept.mutex);
        if (rounded > kept.bytes) {
            freed = kept.block;
            kept.block = block;
            // This is the size asked for, which may be less than the block has: a kept 8 MiB block
            // handed out for 3 MiB comes back as 4 MiB.
            kept.bytes = rounded;
        }
    }
    std::free(freed);
}

void PrepareAhead(size_t bytes) {
    const size_t rounded = Rounded(bytes);
    if (rounded == 0) {
        return;
    }
    Kept& kept = TheKept();
    // Assigning to a std::thread that is still joinable ends the process, so the earlier one is
    // joined first.
    kept.WaitForPreparing();
    {
        std::lock_guard<std::mutex> lock(kept.mutex);
        if (kept.bytes >= rounded) {
            return;
        }
    }
    std::lock_guard<std::mutex> lock(kept.preparingMutex);
    kept.preparing = std::thread([rounded] {
        if (void* block = NewBlock(rounded)) {
            TouchPages(block, rounded);
            // Release does not wait for the preparing thread; here that would be the thread
            // joining itself.
            Release(block, rounded);
        }
    });
}

void FreeKept() {
    Kept& kept = TheKept();
    // Without the wait, the thread could store its block after the slot was emptied.
    kept.WaitForPreparing();
    void* freed = nullptr;
    {
        std::lock_guard<std::mutex> lock(kept.mutex);
        freed = kept.block;
        kept.block = nullptr;
        kept.bytes = 0;
    }
    std::free(freed);
}

} // namespace largepages
