/*
 * Shows a long list of rows with a small fixed set of views. Build measures the template, makes
 * the copies and frees them; after that NeedElemOnBottom is called for a row, finds or recycles a
 * view, ties it to the row, fills it and puts it in place. A view's index is the shared state: -1
 * means free, otherwise it is the row shown, and the edge queries look only at views in use.
 */
#pragma once

#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "ExternalShared/runtime/pools/ComponentPool.h"
#include "ExternalShared/ui/scroll/IScrollRectElementBasePool.h"
#include "ExternalShared/ui/scroll/OptimizedVerticalScrollRect.h"
#include "ExternalShared/ui/scroll/ScrollRectElement.h"
#include "ExternalShared/ui/scroll/ScrollRectItem.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace Vexo::UI {

// The views of one row kind: the template element and its copies (the pool's capacity), each
// lent to one row in the window at a time and filled through `Fill`.
template <class T>
class ScrollRectElementBasePool : public ComponentPool<T>, public IScrollRectElementBasePool {
public:
    // May be left empty; rows are then given views and positions, but no content is written.
    std::function<void(ScrollRectItem&, T&)> Fill;

    // The template's size, taken when the pool is built (Build) or first asked.
    float DefaultHeight() const override { return m_DefaultHeight; }
    float DefaultWidth() const override { return m_DefaultWidth; }

    // Sets the views up: the template and capacity - 1 copies, all free and hidden.
    void Build(int capacity) {
        // The size is read before any view is made; without a template or its rectangle the
        // defaults stay as they were, 0 at first.
        if (T* prefab = this->Prefab.Get()) {
            if (const Engine::RectangleTransform* rect = prefab->Owner().GetRectangleTransform()) {
                m_DefaultHeight = rect->Size().y;
                m_DefaultWidth = rect->Size().x;
            }
        }
        this->Init();
        this->Capacity(capacity);
        // Comes after Capacity, because the reset walks only the views that the capacity covers.
        ResetPool();
    }

    // The views now made (the first `Capacity()` elements).
    template <class Each> void ForViews(Each each) const {
        const auto& all = this->AllElements();
        // Elements beyond the capacity are skipped, and a negative capacity counts as 0 instead of
        // turning into a huge unsigned number.
        const std::size_t n = std::min(all.size(), static_cast<std::size_t>(std::max(0, this->Capacity())));
        for (std::size_t i = 0; i < n; ++i)
            if (T* view = all[i].Get()) each(*view);
    }

    // Makes sure row i has a view at the given position. Returns true only when a view was newly
    // tied to the row; a row that already has one is just moved, and refilled if `all` is set.
    bool NeedElemOnBottom(ScrollRectItem& item, int i, float position, bool horizontal, bool all) override {
        T* found = nullptr;
        ForViews([&](T& view) {
            if (found == nullptr && view.index == i) found = &view;
        });
        if (found != nullptr) {
            Place(*found, position, horizontal);
            if (all && Fill) Fill(item, *found);
            return false;
        }
        T* view = GetNext(i);
        if (view == nullptr) return false;
        // Only a hidden view is woken and told OnCreate; a view recycled straight from another row
        // is already active and skips this.
        if (!view->Owner().OwnActive()) {
            view->Owner().SetActive(true);
            view->OnCreate();
        }
        if (view->SRect.Get() == nullptr) {
            // Climbs from the pool's own transform and takes the nearest list above it. The view
            // keeps the result, so later uses skip the search.
            for (Engine::Transform* node = &this->cachedTransform(); node != nullptr; node = node->Parent()) {
                if (auto* list = node->Owner().template GetComponent<OptimizedVerticalScrollRect>()) {
                    view->SRect = list;
                    break;
                }
            }
        }
        // A recycled view still remembers its former row. That row lets go only if it still holds
        // this view, so a row that has since received another view keeps it.
        if (view->scrollRectItem != nullptr && view->scrollRectItem->uiItem() == view)
            view->scrollRectItem->uiItem(nullptr);
        // Hands the row's height and scale to the view before Fill runs, so Fill can rely on them
        // or change them.
        item.uiItem(view);
        view->scrollRectItem = &item;
        if (Fill) Fill(item, *view);
        Place(*view, position, horizontal);
        // Set last, so Fill sees the view's former index, or -1 if it was free.
        view->index = i;
        return true;
    }

    void OnScroll(OptimizedVerticalScrollRect&) override {}

    // Marks the views free first and hides them, so the next request for a row takes one of them
    // and wakes it again.
    void ResetPool() override {
        ForViews([](T& view) {
            view.index = -1;
            view.scrollRectItem = nullptr;
            view.Owner().SetActive(false);
            view.OnCreate();
        });
        this->index.Set(0);
    }

    // The lines are anchored positions of views in use, not their outer edges. With none in use,
    // the top and right give the lowest float and the bottom and left the highest.
    float TopLine() const override { return Extreme(true, false); }
    float BottomLine() const override { return Extreme(false, false); }
    float LeftLine() const override { return Extreme(false, true); }
    float RightLine() const override { return Extreme(true, true); }
    // The top row has the smallest index: views on rows 3 to 7 give 3 here and 7 from BottomIndex.
    // With none in use the results are the largest int and -1.
    int TopIndex() const override { return IndexExtreme(false); }
    int BottomIndex() const override { return IndexExtreme(true); }
    bool ForceCalculate() const override { return false; }
    // Calls the views' own Refresh, free ones included; Fill is not involved.
    void RefreshFills() override {
        ForViews([](T& view) { view.Refresh(); });
    }

protected:
    // The view for row i: a free or flat one, else the one farthest from i.
    T* GetNext(int i) {
        T* chosen = nullptr;
        long long sum = 0;
        int count = 0;
        ForViews([&](T& view) {
            // Height includes the scale and is 0 without a rectangle, so such a view also counts
            // as flat.
            if (chosen == nullptr && (view.index < 0 || view.Height() < 1.0f)) chosen = &view;
            sum += view.index;
            ++count;
        });
        if (chosen != nullptr || count == 0) return chosen;
        // Reached only when all views are in use. The mean row tells which way the window moves:
        // with rows 2, 3, 4, 5 the mean is 3, so asking for row 6 takes the view of row 2, and
        // asking for row 1 takes that of row 5.
        const bool takeSmallest = sum / count < i;
        ForViews([&](T& view) {
            if (chosen == nullptr || (takeSmallest ? view.index < chosen->index : view.index > chosen->index))
                chosen = &view;
        });
        return chosen;
    }

private:
    // Moves the view along the scroll axis only; the other coordinate keeps its value.
    static void Place(T& view, float position, bool horizontal) {
        Engine::RectangleTransform* rect = view.Rect();
        if (rect == nullptr) return;
        Engine::Vector2 at = rect->AnchoredPosition();
        (horizontal ? at.x : at.y) = position;
        rect->SetAnchoredPosition(at);
    }
    float Extreme(bool highest, bool horizontal) const {
        float best = highest ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
        ForViews([&](T& view) {
            if (view.index < 0 || view.Rect() == nullptr) return;
            const Engine::Vector2 at = view.Rect()->AnchoredPosition();
            const float v = horizontal ? at.x : at.y;
            best = highest ? std::max(best, v) : std::min(best, v);
        });
        return best;
    }
    int IndexExtreme(bool highest) const {
        int best = highest ? -1 : std::numeric_limits<int>::max();
        ForViews([&](T& view) {
            if (view.index < 0) return;
            best = highest ? std::max(best, view.index.Value()) : std::min(best, view.index.Value());
        });
        return best;
    }

    float m_DefaultHeight = 0.0f;
    float m_DefaultWidth = 0.0f;
};

// The plain pool of row views.
class ScrollRectElementPool : public ScrollRectElementBasePool<ScrollRectElement> {};

} // namespace Vexo::UI
