#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Vector2.h"
#include "Engine/ui/ScrollView.h"
#include "ExternalShared/runtime/callbacks/CallbackInterfaces.h"
#include "ExternalShared/runtime/callbacks/JobCancellationToken.h"
#include "ExternalShared/ui/scroll/IOnElementHeightChanged.h"
#include "ExternalShared/ui/scroll/ScrollRectItem.h"

#include <any>
#include <memory>
#include <vector>

namespace Vexo::UI {

class IScrollRectElementBasePool;

// A recycling list on a scroll view: every row is a small record, and only the rows inside the
// visible window borrow a view from a pool. Built by Setup, adding pools, one AddElement per
// row and Finish. Vertical by default; a view scrolling only sideways lists horizontally.
class OptimizedVerticalScrollRect : public Engine::ScrollView,
                                    public IOnElementHeightChanged,
                                    public CallbackManagement::ICallbackReceiver {
public:
    static constexpr float SCROLL_DELAY = 0.5f;
    static constexpr int MID_SCROLL_TO_INTERNAL = 0;
    static constexpr int kMaxPasses = 10;
    // Space left above a row that SetVisible brings into view from above (none for a header).
    static constexpr float kVisibleMargin = 60.0f;

    OptimizedVerticalScrollRect() = default;
    OptimizedVerticalScrollRect(const OptimizedVerticalScrollRect&) = default;
    ~OptimizedVerticalScrollRect() override;

    Engine::FreshOnCopy<std::vector<std::unique_ptr<ScrollRectItem>>> Container;
    Engine::FreshOnCopy<std::vector<IScrollRectElementBasePool*>> pools;
    Engine::FreshOnCopy<Engine::Vector2> Size;
    bool Clipping = false;
    Engine::FreshOnCopy<bool> NeedToResetPools;
    Engine::FreshOnCopy<bool> NeedToRecalculateHeight;
    Engine::FreshOnCopy<float> topLine;
    Engine::FreshOnCopy<float> bottomLine;
    Engine::FreshOnCopy<float> leftLine;
    Engine::FreshOnCopy<float> rightLine;
    Engine::FreshOnCopy<Engine::Vector2> ViewSize;
    Engine::FreshOnCopy<bool> Dragging;
    bool Dragable = true;

    void Setup();
    // Nullptr (and a log line) for a pool index the list has no pool for.
    ScrollRectItem* AddElement(std::any elem, int poolIndex);
    ScrollRectItem* InsertElement(std::any elem, int poolIndex, int insertIndex);
    void RemoveElement(ScrollRectItem* item);
    void RefreshElement(ScrollRectItem* item);
    void ForceRebuild();
    void RefreshFills();
    void Finish();
    std::vector<ScrollRectItem*> GetElementsinPoolRange(int poolIndex, int index) const;

    void CalculateNeeds(bool all);
    void SetVisible(ScrollRectItem* item, bool isHeader);
    void ScrollTo(ScrollRectItem* item);
    void ScrollTo(int poolIndex, int elementIndex);
    void ScrollToCenter(int poolIndex, int elementIndex);
    void JumpToCenter(int poolIndex, int elementIndex);
    Engine::Vector2 sizeDelta() const;
    bool IsHorizontalList() const { return Horizontal() && !Vertical(); }
    bool NeedToRecalc() const { return needToRecalc; }

    void OnElementHeightChanged() override { NeedToRecalculateHeight = true; }
    void OnElementWidthChanged() override { NeedToRecalculateHeight = true; }
    void OnCallback(int methodID, float time) override;

    void OnBeginDrag(Engine::PointerData& data) override;
    void OnDrag(Engine::PointerData& data) override;
    void OnEndDrag(Engine::PointerData& data) override;

protected:
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnValueChanged();
    void Renumber();
    void PlaceViews(bool all);
    void RecalculateSize();
    // The horizontal position that centres the row (its start for a list no wider than its view).
    float CentreTarget(int row) const;
    void SetAxisSize();
    // The normalised target for a row whose leading edge lies `offset` into the list.
    float TargetFor(float offset) const;
    int FirstRow(int poolIndex, int elementIndex) const;
    void StartScroll(float target);
    float AxisPosition();
    void SetAxisPosition(float value);

    Engine::FreshOnCopy<bool> needToRecalc;
    Engine::FreshOnCopy<bool> calculatedThisFrame;
    Engine::FreshOnCopy<float> lastRefreshTime;
    Engine::FreshOnCopy<float> scrollFrom;
    Engine::FreshOnCopy<float> scrollTo;
    Engine::FreshOnCopy<CallbackManagement::JobCancellationToken> ScrollToInternalToken;
    Engine::FreshOnCopy<bool> callbackDisabled;
};

} // namespace Vexo::UI
