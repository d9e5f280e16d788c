/*
 * Sets a rectangle's size delta, per axis, to the minimum or preferred size that LayoutWish
 * reports for its object; changing a fit mode only marks the layout as changed, and RebuildLayout
 * does the sizing through FitSize.
 */
#include "Engine/ui/SizeFitter.h"

#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/ui/LayoutSizes.h"

namespace Engine {

void SizeFitter::SetHorizontalFit(FitMode mode) {
    horizontal_ = mode;
    MarkLayoutChanged();
}

void SizeFitter::SetVerticalFit(FitMode mode) {
    vertical_ = mode;
    MarkLayoutChanged();
}

// A negative result means no size to apply, and RebuildLayout then leaves that axis alone; 0 is a
// valid size.
float SizeFitter::FitSize(int axis, FitMode mode) const {
    const LayoutWish wish = LayoutWish::Of(Owner(), axis);
    switch (mode) {
    case FitMode::MinSize: return wish.min;
    case FitMode::PreferredSize: return wish.preferred;
    case FitMode::Unconstrained: break;
    }
    return -1.0f;
}

void SizeFitter::RebuildLayout() {
    RectangleTransform* rect = Owner().GetRectangleTransform();
    if (rect == nullptr) return;
    Vector2 size = rect->SizeDelta();
    bool changed = false;
    for (int axis = 0; axis < 2; ++axis) {
        const FitMode mode = axis == 0 ? horizontal_ : vertical_;
        if (mode == FitMode::Unconstrained) continue;
        const float fit = FitSize(axis, mode);
        if (fit < 0.0f) continue;
        // The size delta is the size where the anchors meet on that axis, as they do on a
        // fitted rectangle.
        float& target = axis == 0 ? size.x : size.y;
        if (target != fit) {
            target = fit;
            changed = true;
        }
    }
    // Both axes are written in one call, and a rectangle that already fits is not touched.
    if (changed) rect->SetSizeDelta(size);
}

} // namespace Engine
