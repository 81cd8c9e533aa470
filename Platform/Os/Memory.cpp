// Allocator settings through glibc's mallopt.
#include "Platform/Os/Memory.h"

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

} // namespace os
