#pragma once

namespace Vexo::UI {

class OptimizedVerticalScrollRect;
class ScrollRectItem;

// A pool of row views for a recycling list.
class IScrollRectElementBasePool {
public:
    virtual ~IScrollRectElementBasePool() = default;
    // Gives row i (at `position` along the list) a view: answers true when it got a new one.
    virtual bool NeedElemOnBottom(ScrollRectItem& item, int i, float position, bool horizontal, bool all) = 0;
    virtual void OnScroll(OptimizedVerticalScrollRect& list) = 0;
    // Frees every view.
    virtual void ResetPool() = 0;
    virtual float TopLine() const = 0;
    virtual float BottomLine() const = 0;
    virtual float LeftLine() const = 0;
    virtual float RightLine() const = 0;
    virtual int TopIndex() const = 0;
    virtual int BottomIndex() const = 0;
    virtual float DefaultHeight() const = 0;
    virtual float DefaultWidth() const = 0;
    virtual bool ForceCalculate() const = 0;
    virtual void RefreshFills() = 0;
};

} // namespace Vexo::UI
