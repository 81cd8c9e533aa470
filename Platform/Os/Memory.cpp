// Allocator settings through glibc's mallopt; zeroed pages through mmap and madvise.
#include "Platform/Os/Memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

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
