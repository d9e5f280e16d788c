#pragma once

#include "Engine/ui/LayoutBase.h"

namespace Engine {

// Sizes its own rectangle, per axis, to what the size sources on its object (a line layout, a
// text) ask for.
class SizeFitter : public LayoutBase {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    SizeFitter() = default;
    SizeFitter(const SizeFitter&) = default;

    FitMode HorizontalFit() const { return horizontal_; }
    void SetHorizontalFit(FitMode mode);
    FitMode VerticalFit() const { return vertical_; }
    void SetVerticalFit(FitMode mode);

    void RebuildLayout() override;
    // A change of its own rectangle is its own doing, or its parent's: no new pass.
    void OnRectChanged() override {}

protected:
    // The size it gives its rectangle along the axis (0 width, 1 height), or < 0 for none.
    virtual float FitSize(int axis, FitMode mode) const;

private:
    FitMode horizontal_ = FitMode::Unconstrained;
    FitMode vertical_ = FitMode::Unconstrained;
};

} // namespace Engine
