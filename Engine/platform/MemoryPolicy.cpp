#include "Engine/platform/MemoryPolicy.h"

// Any C library header names the library (`__GLIBC__`).
#include <cstdlib>

#include <cstdint>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace Engine {

void KeepLargeBlocksReturnable() {
#if defined(__GLIBC__)
    // Setting the limit fixes it: no later free moves it up.
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
#endif
}

void AdviseLargePages(void* start, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const auto begin = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t first = (begin + kLargePageBytes - 1) & ~(kLargePageBytes - 1);
    const std::uintptr_t end = (begin + bytes) & ~(kLargePageBytes - 1);
    // Advice only: where the system keeps no large pages, the memory is just as good.
    if (start != nullptr && end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
    (void)start;
    (void)bytes;
#endif
}

} // namespace Engine
