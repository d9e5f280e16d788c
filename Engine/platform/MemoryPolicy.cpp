#include "Engine/platform/MemoryPolicy.h"

// Any C library header names the library (`__GLIBC__`).
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Engine {

void KeepLargeBlocksReturnable() {
#if defined(__GLIBC__)
    // Setting the limit fixes it: no later free moves it up.
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
#endif
}

} // namespace Engine
