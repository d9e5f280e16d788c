#pragma once

#include "ExternalShared/runtime/pools/ComponentPool.h"
#include "ExternalShared/ui/image/RuntimeImageSwitcher.h"

namespace Vexo::UI {

// A row of switchers that shows a count: the first ones on, the rest off.
class RuntimeImageGroup : public ComponentPool<RuntimeImageSwitcher> {
public:
    RuntimeImageGroup() = default;
    RuntimeImageGroup(const RuntimeImageGroup&) = default;

    // Sets the pool up when it never was, then switches on the first clamp(value, 0,
    // capacity) switchers and off all later ones.
    void Count(int value);
};

} // namespace Vexo::UI
