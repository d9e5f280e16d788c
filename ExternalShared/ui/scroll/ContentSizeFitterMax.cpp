/*
 * Caps the fitted preferred size on each axis and marks the layout changed when a maximum is set.
 */
#include "ExternalShared/ui/scroll/ContentSizeFitterMax.h"

#include <algorithm>

namespace Vexo::UI {

void ContentSizeFitterMax::SetMaxWidth(int value) {
    maxWidth = value;
    MarkLayoutChanged();
}

void ContentSizeFitterMax::SetMaxHeight(int value) {
    maxHeight = value;
    MarkLayoutChanged();
}

float ContentSizeFitterMax::FitSize(int axis, FitMode mode) const {
    const float fit = Engine::SizeFitter::FitSize(axis, mode);
    // Other modes pass uncapped. A maximum of 0 is a real cap, not "unlimited": it turns 250 into
    // 0.
    if (mode != FitMode::PreferredSize) return fit;
    return std::min(static_cast<float>(axis == 0 ? maxWidth : maxHeight), fit);
}

} // namespace Vexo::UI
