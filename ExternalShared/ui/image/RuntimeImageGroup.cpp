/*
 * Every pooled switcher is visited on each call, so a lower count also turns off those lit before;
 * empty slots are skipped.
 */
#include "ExternalShared/ui/image/RuntimeImageGroup.h"

#include <algorithm>

namespace Vexo::UI {

void RuntimeImageGroup::Count(int value) {
    if (Container.empty()) Init();
    const int on = std::clamp(value, 0, Capacity());
    for (int i = 0; i < static_cast<int>(Container.size()); ++i)
        if (RuntimeImageSwitcher* switcher = Container[static_cast<std::size_t>(i)].Get()) switcher->IsOn(i < on);
}

} // namespace Vexo::UI
