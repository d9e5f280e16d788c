/*
 * Fixes the double-release check at compile time through DEVELOPMENT_BUILD and supplies the
 * InvalidOperationError raised when it trips.
 */
#include "ExternalShared/runtime/pools/PoolChecks.h"

#include "ExternalShared/collections/Errors.h"

namespace Vexo::Helpers {

bool PoolDevelopmentChecks() {
#ifdef DEVELOPMENT_BUILD
    return true;
#else
    return false;
#endif
}

void ThrowReleasedTwice() {
    throw InvalidOperationError("The object is already in the pool: it was released twice.");
}

} // namespace Vexo::Helpers
