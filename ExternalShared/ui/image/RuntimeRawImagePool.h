#pragma once

#include "ExternalShared/runtime/pools/ComponentPool.h"
#include "ExternalShared/ui/image/RuntimeRawImage.h"

namespace Vexo::UI {

// A pool of raw images: a row of them shown and hidden by capacity.
class RuntimeRawImagePool : public ComponentPool<RuntimeRawImage> {
public:
    RuntimeRawImagePool() = default;
    RuntimeRawImagePool(const RuntimeRawImagePool&) = default;
};

} // namespace Vexo::UI
