// Large-page blocks with one kept for reuse.
#include "Foundation/LargePages.h"

#include <cstdlib>
#include <mutex>

#include <sys/mman.h>

namespace largepages {
namespace {

size_t Rounded(size_t bytes) {
    return (bytes + kLargePage - 1) / kLargePage * kLargePage;
}

struct Kept {
    std::mutex mutex;
    void* block = nullptr;
    size_t bytes = 0;
};

Kept& TheKept() {
    static Kept kept;
    return kept;
}

} // namespace

void* Allocate(size_t bytes) {
    const size_t rounded = Rounded(bytes);
    {
        Kept& kept = TheKept();
        std::lock_guard<std::mutex> lock(kept.mutex);
        if (kept.block != nullptr && kept.bytes >= rounded) {
            void* block = kept.block;
            kept.block = nullptr;
            kept.bytes = 0;
            return block;
        }
    }
    void* block = std::aligned_alloc(kLargePage, rounded);
    if (block != nullptr) {
        ::madvise(block, rounded, MADV_HUGEPAGE);
    }
    return block;
}

void Release(void* block, size_t bytes) {
    if (block == nullptr) {
        return;
    }
    const size_t rounded = Rounded(bytes);
    void* freed = block;
    {
        Kept& kept = TheKept();
        std::lock_guard<std::mutex> lock(kept.mutex);
        if (rounded > kept.bytes) {
            freed = kept.block;
            kept.block = block;
            kept.bytes = rounded;
        }
    }
    std::free(freed);
}

} // namespace largepages
