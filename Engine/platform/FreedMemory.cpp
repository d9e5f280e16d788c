/*
 * Asks glibc to release free heap memory; does nothing with other libraries.
 */
#include "Engine/platform/FreedMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Engine {

void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace Engine
