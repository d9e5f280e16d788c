#pragma once

#include "Engine/ui/SizeFitter.h"

namespace Vexo::UI {

// A size fitter whose preferred size is capped per axis (a dialog grows with its text up to a
// maximum).
class ContentSizeFitterMax : public Engine::SizeFitter {
public:
    ContentSizeFitterMax() = default;
    ContentSizeFitterMax(const ContentSizeFitterMax&) = default;

    int MaxWidth() const { return maxWidth; }
    void SetMaxWidth(int value);
    int MaxHeight() const { return maxHeight; }
    void SetMaxHeight(int value);

protected:
    float FitSize(int axis, FitMode mode) const override;

private:
    int maxWidth = 0;
    int maxHeight = 0;
};

} // namespace Vexo::UI
