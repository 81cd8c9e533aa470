// Memory of megabytes asked for in whole large pages: fresh memory costs a fault for every page
// first touched, and a block of 2 MiB pages takes one fault where 4 KiB pages take 512.
#pragma once

#include <cstddef>
#include <cstdlib>

#include <sys/mman.h>

namespace largepages {

constexpr size_t kLargePage = size_t{2} << 20;

// A block of at least bytes (whole large pages, aligned to one), advised to the system as such;
// null when there is no memory. The system may refuse the advice: the block serves all the same.
// Released with std::free.
inline void* Allocate(size_t bytes) {
    const size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
    void* block = std::aligned_alloc(kLargePage, rounded);
    if (block != nullptr) {
        ::madvise(block, rounded, MADV_HUGEPAGE);
    }
    return block;
}

} // namespace largepages
