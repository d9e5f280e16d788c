#include "ExternalShared/runtime/pools/PoolChecks.h"

#include "ExternalShared/collections/Exceptions.h"

namespace Vexo::Helpers {

bool PoolDevelopmentChecks() {
#ifdef DEVELOPMENT_BUILD
    return true;
#else
    return false;
#endif
}

void ThrowReleasedTwice() {
    throw InvalidOperationException("The object is already in the pool: it was released twice.");
}

} // namespace Vexo::Helpers
