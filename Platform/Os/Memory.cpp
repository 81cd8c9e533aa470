// Allocator settings through glibc's mallopt; zeroed pages through mmap and madvise.
#include "Platform/Os/Memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace os {

void KeepFreedMemoryForReuse() {
#if defined(__GLIBC__)
    constexpr int kTrimThreshold = 128 * 1024 * 1024;
    constexpr int kMmapThreshold = 8 * 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
#endif
}

void PrepareHeap(std::size_t bytes) {
#if defined(__GLIBC__)
    KeepFreedMemoryForReuse();
    // Below the mapping threshold set above: the pieces come from the heap, and freed last to
    // first they join its free top again.
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    std::vector<void*> pieces;
    pieces.reserve(bytes / kPiece + 1);
    for (std::size_t made = 0; made < bytes; made += kPiece) {
        void* piece = std::malloc(kPiece);
        if (piece == nullptr) {
            break;
        }
        const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(piece) + page - 1) / page * page;
        const std::uintptr_t last = (reinterpret_cast<std::uintptr_t>(piece) + kPiece) / page * page;
        // Only a hint: where the system cannot, the pages come as they are touched.
        (void)madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
        pieces.push_back(piece);
    }
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
        std::free(*piece);
    }
#else
    (void)bytes;
#endif
}

void HandBackFreedMemory() {
#if defined(__GLIBC__)
    constexpr std::size_t kKeptTop = 16 * 1024 * 1024;
    malloc_trim(kKeptTop);
#endif
}

void* AllocateZeroedPages(std::size_t bytes) {
    if (bytes == 0) {
        return nullptr;
    }
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}

void FreeZeroedPages(void* block, std::size_t bytes) {
    if (block != nullptr && bytes != 0) {
        munmap(block, bytes);
    }
}

namespace {

std::size_t PageBytes() {
    static const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return page;
}

bool PageIsZero(const unsigned char* page, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; i += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::memcpy(&word, page + i, sizeof word);
        if (word != 0) {
            return false;
        }
    }
    return true;
}

// A kept block back to zero without touching the pages never written: a page in memory that is
// not zero is cleared where it stands (no fault), the pages not in memory (never touched, or
// swapped out) are handed back, which makes them zero when next read. A page only ever read
// (the system's shared zero page) is left as it is.
bool ZeroWrittenPages(void* block, std::size_t bytes) {
    const std::size_t page = PageBytes();
    const std::size_t pages = (bytes + page - 1) / page;
    std::vector<unsigned char> resident(pages);
    if (mincore(block, bytes, resident.data()) != 0) {
        return false;
    }
    auto* bytesOf = static_cast<unsigned char*>(block);
    for (std::size_t first = 0; first < pages;) {
        const bool inMemory = (resident[first] & 1) != 0;
        std::size_t end = first + 1;
        while (end < pages && ((resident[end] & 1) != 0) == inMemory) {
            ++end;
        }
        if (inMemory) {
            for (std::size_t k = first; k < end; ++k) {
                unsigned char* at = bytesOf + k * page;
                const std::size_t length = std::min(page, bytes - k * page);
                if (!PageIsZero(at, length)) {
                    std::memset(at, 0, length);
                }
            }
        } else if (madvise(bytesOf + first * page, (end - first) * page, MADV_DONTNEED) != 0) {
            return false;
        }
        first = end;
    }
    return true;
}

struct KeptBlock {
    void* block;
    std::size_t bytes;
};

// At most this many blocks are kept; a release beyond them frees its block.
constexpr std::size_t kMaxKeptBlocks = 64;

std::mutex& KeptMutex() {
    static std::mutex mutex;
    return mutex;
}
std::vector<KeptBlock>& KeptBlocks() {
    static std::vector<KeptBlock> kept;
    return kept;
}

} // namespace

void* AcquireReusablePages(std::size_t bytes) {
    if (bytes == 0) {
        return nullptr;
    }
    void* block = nullptr;
    {
        std::lock_guard<std::mutex> lock(KeptMutex());
        std::vector<KeptBlock>& kept = KeptBlocks();
        for (std::size_t i = kept.size(); i-- > 0;) {
            if (kept[i].bytes == bytes) {
                block = kept[i].block;
                kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
    }
    if (block != nullptr && !ZeroWrittenPages(block, bytes)) {
        FreeZeroedPages(block, bytes);
        block = nullptr;
    }
    return block != nullptr ? block : AllocateZeroedPages(bytes);
}

void ReleaseReusablePages(void* block, std::size_t bytes) {
    if (block == nullptr || bytes == 0) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(KeptMutex());
        std::vector<KeptBlock>& kept = KeptBlocks();
        if (kept.size() < kMaxKeptBlocks) {
            kept.push_back({block, bytes});
            return;
        }
    }
    FreeZeroedPages(block, bytes);
}

void ZeroPages(void* block, std::size_t offset, std::size_t length) {
    if (block == nullptr || length == 0) {
        return;
    }
    auto* start = static_cast<unsigned char*>(block) + offset;
    auto* end = start + length;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    auto* firstPage =
        reinterpret_cast<unsigned char*>((reinterpret_cast<std::uintptr_t>(start) + page - 1) / page * page);
    auto* lastPage = reinterpret_cast<unsigned char*>(reinterpret_cast<std::uintptr_t>(end) / page * page);
    if (firstPage >= lastPage ||
        madvise(firstPage, static_cast<std::size_t>(lastPage - firstPage), MADV_DONTNEED) != 0) {
        std::memset(start, 0, length);
        return;
    }
    std::memset(start, 0, static_cast<std::size_t>(firstPage - start));
    std::memset(lastPage, 0, static_cast<std::size_t>(end - lastPage));
}

} // namespace os
