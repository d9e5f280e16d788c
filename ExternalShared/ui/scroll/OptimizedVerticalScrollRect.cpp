/*
 * Works out which rows cross the visible window and asks their pools for views, while each row's
 * size and place live in its ScrollRectItem. Changes to the list mostly set flags; Update, a
 * scroll change or a glide tick then calls CalculateNeeds, which refreshes sizes, derives the
 * window lines from the content's offset and hands over to PlaceViews. Glides store a start and an
 * end position and are advanced by OnCallback under one token. Vertical row positions start at 0
 * and go negative downwards, horizontal ones grow to the right.
 */
#include "ExternalShared/ui/scroll/OptimizedVerticalScrollRect.h"

#include "Engine/core/Log.h"
#include "Engine/core/Math.h"
#include "Engine/loop/Time.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"
#include "Engine/ui/PointerData.h"
#include "ExternalShared/ui/scroll/IScrollRectElementBasePool.h"
#include "ExternalShared/ui/scroll/ScrollRectElement.h"

#include <cmath>
#include <limits>

namespace Vexo::UI {

using CallbackManagement::CallbackManager;

namespace {
// Rounding to hundredths lets a tiny overshoot, such as 1.004, count as resting at the end.
bool NearEnd(float v) {
    const float rounded = std::round(v * 100.0f) / 100.0f;
    return rounded == 0.0f || rounded == 1.0f;
}
} // namespace

OptimizedVerticalScrollRect::~OptimizedVerticalScrollRect() { ScrollToInternalToken.Cancel(); }

// ---- filling

void OptimizedVerticalScrollRect::Setup() {
    StopMovement();
    // Destroys the row records, so row pointers handed out earlier are dead from here on. The
    // pools are only referenced and have to be added again before the first AddElement.
    Container.clear();
    pools.clear();
    Size = {};
}

// The index counts over the whole list, not within a pool, and FirstRow depends on it matching the
// row's place in Container.
void OptimizedVerticalScrollRect::Renumber() {
    for (std::size_t i = 0; i < Container.size(); ++i) Container[i]->index = static_cast<int>(i);
}

// Writes only the scrolling axis; the other side of the content keeps its size.
void OptimizedVerticalScrollRect::SetAxisSize() {
    Engine::RectangleTransform* content = Content();
    if (content == nullptr) return;
    Engine::Vector2 size = content->SizeDelta();
    if (IsHorizontalList()) {
        size.x = Size.x;
    } else {
        size.y = Size.y;
    }
    content->SetSizeDelta(size);
}

ScrollRectItem* OptimizedVerticalScrollRect::InsertElement(std::any elem, int poolIndex, int insertIndex) {
    if (poolIndex < 0 || poolIndex >= static_cast<int>(pools.size()) || pools[static_cast<std::size_t>(poolIndex)] == nullptr) {
        // A row no pool can show is left out rather than read past the pool list.
        Engine::Log::Error("OptimizedVerticalScrollRect: no pool " + std::to_string(poolIndex) + " for a new row",
                           this);
        return nullptr;
    }
    IScrollRectElementBasePool& pool = *pools[static_cast<std::size_t>(poolIndex)];
    auto row = std::make_unique<ScrollRectItem>();
    ScrollRectItem* item = row.get();
    item->poolIndex = poolIndex;
    item->item = std::move(elem);
    item->ScrollRectInterface = this;
    item->scale(1.0f);
    item->height(pool.DefaultHeight());
    item->width(pool.DefaultWidth());
    // Out-of-range places go to the nearest end: -1 inserts at the front.
    insertIndex = std::clamp(insertIndex, 0, static_cast<int>(Container.size()));
    Container.insert(Container.begin() + insertIndex, std::move(row));
    Renumber();
    if (IsHorizontalList()) {
        // Adding the one row keeps Size current without summing the list for every insert.
        Size.x += item->width();
    } else {
        Size.y += item->height();
    }
    SetAxisSize();
    return item;
}

ScrollRectItem* OptimizedVerticalScrollRect::AddElement(std::any elem, int poolIndex) {
    return InsertElement(std::move(elem), poolIndex, static_cast<int>(Container.size()));
}

void OptimizedVerticalScrollRect::RemoveElement(ScrollRectItem* item) {
    for (auto it = Container.begin(); it != Container.end(); ++it) {
        if (it->get() != item) continue;
        if (ScrollRectElement* view = item->uiItem()) {
            // The view outlives the record, so its pointer to the row is cleared before the row is
            // destroyed.
            view->index = -1;
            view->scrollRectItem = nullptr;
            view->Owner().SetActive(false);
        }
        Container.erase(it);
        // The erase invalidates the iterator, so the loop must end here. The caller's item pointer
        // is dead as well.
        break;
    }
    Renumber();
    NeedToRecalculateHeight = true;
    needToRecalc = true;
}

void OptimizedVerticalScrollRect::RefreshElement(ScrollRectItem*) { ForceRebuild(); }

// Only raises flags, so several calls in one frame cost a single recalculation in Update.
void OptimizedVerticalScrollRect::ForceRebuild() {
    NeedToRecalculateHeight = true;
    needToRecalc = true;
}

void OptimizedVerticalScrollRect::RefreshFills() {
    for (IScrollRectElementBasePool* pool : pools)
        if (pool) pool->RefreshFills();
}

void OptimizedVerticalScrollRect::Finish() {
    if (const Engine::RectangleTransform* own = Owner().GetRectangleTransform()) ViewSize = own->Size();
    // Clearing first keeps a list that is filled again from calling OnValueChanged twice per
    // change.
    ClearValueListeners();
    AddValueListener([this](Engine::Vector2) { OnValueChanged(); });
    StopMovement();
    // With both lines on the same value the window is empty until CalculateNeeds sets real ones.
    topLine = bottomLine = Size.y;
    leftLine = rightLine = Size.x;
    for (IScrollRectElementBasePool* pool : pools)
        if (pool) pool->ResetPool();
}

// Collects the rows that follow the given one up to the next row of the same pool. For rows in
// pools 0, 1, 1, 0, 1, asking for pool 0 at index 0 returns the two rows at 1 and 2. A bad index
// or a row of another pool gives an empty result.
std::vector<ScrollRectItem*> OptimizedVerticalScrollRect::GetElementsinPoolRange(int poolIndex, int index) const {
    std::vector<ScrollRectItem*> rows;
    if (index < 0 || index >= static_cast<int>(Container.size())) return rows;
    if (Container[static_cast<std::size_t>(index)]->poolIndex != poolIndex) return rows;
    for (std::size_t i = static_cast<std::size_t>(index) + 1; i < Container.size(); ++i) {
        if (Container[i]->poolIndex == poolIndex) break;
        rows.push_back(Container[i].get());
    }
    return rows;
}

// ---- calculation

void OptimizedVerticalScrollRect::Update() {
    calculatedThisFrame = false;
    const float now = Engine::Time::TimeSinceStart();
    // Even with no request pending, the list is worked out again about once a second.
    if (needToRecalc || now - lastRefreshTime > 1.0f) {
        needToRecalc = false;
        CalculateNeeds(false);
        lastRefreshTime = now;
    }
}

float OptimizedVerticalScrollRect::AxisPosition() {
    return IsHorizontalList() ? HorizontalNormalizedPosition() : VerticalNormalizedPosition();
}

void OptimizedVerticalScrollRect::SetAxisPosition(float value) {
    if (IsHorizontalList()) {
        SetHorizontalNormalizedPosition(value);
    } else {
        SetVerticalNormalizedPosition(value);
    }
}

// Runs at most once per frame, unless OnCallback clears the mark. With all set it also sums the
// sizes again and carries out a pending pool reset.
void OptimizedVerticalScrollRect::CalculateNeeds(bool all) {
    if (calculatedThisFrame) return;
    // Nothing moves while the content is pulled past an end; the spring brings it back first.
    const float position = AxisPosition();
    if ((position < 0.0f || position > 1.0f) && !NearEnd(position)) return;
    if (NeedToResetPools && all) {
        for (IScrollRectElementBasePool* pool : pools)
            if (pool) pool->ResetPool();
        NeedToResetPools = false;
    }
    if (NeedToRecalculateHeight || all) {
        RecalculateSize();
        // The content is resized before its offset is read, because a new size can move its edges.
        SetAxisSize();
    }
    const Engine::RectangleTransform* content = Content();
    const Engine::Vector2 offset = content ? content->OffsetMin() : Engine::Vector2{};
    // For content 1000 high in a view of 400, an offset of -750 gives a top line of -250 and a
    // bottom line of -650: the list is scrolled down by 250. Sideways, an offset of -250 in a view
    // 300 wide gives 250 and 550.
    topLine = -offset.y - Size.y;
    bottomLine = -offset.y - ViewSize.y - Size.y;
    leftLine = -offset.x;
    rightLine = ViewSize.x - offset.x;
    needToRecalc = false;
    PlaceViews(all);
    calculatedThisFrame = true;
    // Pools hear of the scroll last, when the views are already in place.
    for (IScrollRectElementBasePool* pool : pools)
        if (pool) pool->OnScroll(*this);
}

void OptimizedVerticalScrollRect::RecalculateSize() {
    Engine::Vector2 total{};
    for (const auto& row : Container) {
        total.x += row->width();
        total.y += row->height();
    }
    Size = total;
    // Clearing the flag here lets SetVisible and CalculateNeeds share one summation.
    NeedToRecalculateHeight = false;
}

// The row must be a valid index. With ten rows of 100 in a view of 300, the centre of row 4 lies
// at 450, so the result is (450 - 150) / 700, about 0.43.
float OptimizedVerticalScrollRect::CentreTarget(int row) const {
    float x = 0.0f;
    for (int i = 0; i < row; ++i) x += Container[static_cast<std::size_t>(i)]->width();
    x += Container[static_cast<std::size_t>(row)]->width() * 0.5f;
    const float room = Size.x - ViewSize.x;
    return room > 0.0f ? (x - 0.5f * ViewSize.x) / room : 0.0f;
}

// Walks the rows, adding up their sizes, and repeats while pools report new views. Without all,
// each pass ends at the first new view, so one call brings in at most kMaxPasses of them;
// needToRecalc then stays set and the next Update goes on.
void OptimizedVerticalScrollRect::PlaceViews(bool all) {
    const bool horizontal = IsHorizontalList();
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        needToRecalc = false;
        float position = 0.0f;
        for (std::size_t i = 0; i < Container.size(); ++i) {
            ScrollRectItem& row = *Container[i];
            const float size = horizontal ? row.width() : row.height();
            const bool collapsed = row.scale() < 0.5f;
            IScrollRectElementBasePool* pool =
                row.poolIndex >= 0 && row.poolIndex < static_cast<int>(pools.size())
                    ? pools[static_cast<std::size_t>(row.poolIndex)]
                    : nullptr;
            // A row without a view still takes up its space, so the rows after it keep their
            // places.
            if (collapsed || pool == nullptr) {
                position += horizontal ? size : -size;
                continue;
            }
            // A row that only touches a line is outside. In a window from -250 to -650, a row 100
            // high at -600 is inside, and one at -100, ending at -200, is not.
            const bool inside = horizontal ? (position < rightLine && position + size > leftLine)
                                           : (position > bottomLine && position - size < topLine);
            // A row that already holds a view is passed on even outside the window, so its pool
            // learns where the row now stands.
            if (inside || row.uiItem() != nullptr || pool->ForceCalculate()) {
                const bool before = needToRecalc;
                const bool gotView = pool->NeedElemOnBottom(row, static_cast<int>(i), position, horizontal, all);
                needToRecalc = gotView || needToRecalc;
                // A new view may change its row's size: start again from the first row.
                if (!all && (gotView || before)) break;
            }
            position += horizontal ? size : -size;
        }
        if (!needToRecalc) break;
    }
}

// ---- scrolling

void OptimizedVerticalScrollRect::OnValueChanged() {
    CalculateNeeds(false);
    // The finger wins over a running glide, and snapping waits until the drag ends.
    if (Dragging) {
        ScrollToInternalToken.Cancel();
        return;
    }
    // The glide's own steps change the value too and must not start another snap.
    if (ScrollToInternalToken.IsRunning()) return;
    const float horizontalPosition = HorizontalNormalizedPosition();
    // Still moving fast inside the list: snapping waits for a slower change.
    if (std::fabs(Velocity().x) >= 300.0f && horizontalPosition >= 0.0f && horizontalPosition <= 1.0f) return;
    if (!Clipping || Container.empty()) return;
    const Engine::RectangleTransform* content = Content();
    // The middle of the window in list coordinates: a view 300 wide at offset -250 gives 150 + 250
    // = 400.
    const float centre = ViewSize.x * 0.5f - (content ? content->OffsetMin().x : 0.0f);
    float before = 0.0f, best = std::numeric_limits<float>::max();
    int nearest = 0;
    for (std::size_t i = 0; i < Container.size(); ++i) {
        const float w = Container[i]->width();
        const float distance = std::fabs(before + w * 0.5f - centre);
        // Strictly less, so the earlier row wins a tie: with rows of 100 and a centre of 400, rows
        // 3 and 4 are both 50 away and row 3 is taken.
        if (distance < best) {
            best = distance;
            nearest = static_cast<int>(i);
        }
        before += w;
    }
    ScrollToCenter(0, nearest);
}

float OptimizedVerticalScrollRect::TargetFor(float offset) const {
    if (IsHorizontalList()) {
        const float room = Size.x - ViewSize.x;
        // A list no longer than its view has nowhere to go: it stays at its start.
        return room > 0.0f ? offset / room : 0.0f;
    }
    const float room = Size.y - ViewSize.y;
    // Vertical positions run from 1 at the top to 0 at the bottom: an offset of 300 in a list of
    // 1000 with a view of 400 gives 1 - 300 / 600 = 0.5.
    return room > 0.0f ? 1.0f - offset / room : 1.0f;
}

// Both values must match the same row, and elementIndex is the list-wide index; -1 means there is
// no such row.
int OptimizedVerticalScrollRect::FirstRow(int poolIndex, int elementIndex) const {
    for (std::size_t i = 0; i < Container.size(); ++i)
        if (Container[i]->poolIndex == poolIndex && Container[i]->index == elementIndex) return static_cast<int>(i);
    return -1;
}

// The start is read once, so every tick blends between fixed ends. Callers cancel the former glide
// first, as its token is overwritten here.
void OptimizedVerticalScrollRect::StartScroll(float target) {
    scrollFrom = AxisPosition();
    scrollTo = target;
    ScrollToInternalToken = CallbackManager::PeriodicCallback(this, MID_SCROLL_TO_INTERNAL, SCROLL_DELAY, true);
}

void OptimizedVerticalScrollRect::ScrollTo(ScrollRectItem* item) {
    if (item != nullptr) ScrollTo(item->poolIndex, item->index);
}

void OptimizedVerticalScrollRect::ScrollTo(int poolIndex, int elementIndex) {
    // A running glide stops even when the wanted row is not found.
    ScrollToInternalToken.Cancel();
    const int row = FirstRow(poolIndex, elementIndex);
    if (row < 0) return;
    const bool horizontal = IsHorizontalList();
    float offset = 0.0f;
    for (int i = 0; i < row; ++i)
        offset += horizontal ? Container[static_cast<std::size_t>(i)]->width()
                             : Container[static_cast<std::size_t>(i)]->height();
    StartScroll(TargetFor(offset));
}

void OptimizedVerticalScrollRect::ScrollToCenter(int poolIndex, int elementIndex) {
    ScrollToInternalToken.Cancel();
    const int row = FirstRow(poolIndex, elementIndex);
    if (row < 0) return;
    // Centring works on row widths, so it reads the horizontal position whatever the list's
    // direction.
    scrollFrom = HorizontalNormalizedPosition();
    scrollTo = CentreTarget(row);
    ScrollToInternalToken = CallbackManager::PeriodicCallback(this, MID_SCROLL_TO_INTERNAL, SCROLL_DELAY, true);
}

void OptimizedVerticalScrollRect::JumpToCenter(int poolIndex, int elementIndex) {
    const int row = FirstRow(poolIndex, elementIndex);
    if (row < 0) return;
    SetHorizontalNormalizedPosition(CentreTarget(row));
    // Places the views for the new position at once instead of waiting for Update.
    CalculateNeeds(false);
}

void OptimizedVerticalScrollRect::SetVisible(ScrollRectItem* item, bool isHeader) {
    if (item == nullptr) return;
    // A row's height may have just changed, and the target below depends on the current total.
    if (NeedToRecalculateHeight) RecalculateSize();
    float top = 0.0f;
    for (const auto& row : Container) {
        if (row.get() == item) break;
        top += row->height();
    }
    const float margin = isHeader ? 0.0f : kVisibleMargin;
    float target = 0.0f;
    // The negated top line is how far the list is scrolled. At 250, a row starting at 280 with the
    // margin of 60 gives 220, which is less, so the list moves up to 220.
    if (top - margin < -topLine) {
        target = top - margin;
    } else {
        // Otherwise the list moves down just far enough. In a view of 400 scrolled by 250, a row
        // from 600 to 800 gives 800 - 400 = 400, while one from 400 to 500 gives 650 - 400 = 250
        // and nothing moves.
        target = std::max(-bottomLine, top + item->height()) - ViewSize.y;
    }
    const float room = Size.y - ViewSize.y;
    SetVerticalNormalizedPosition(room > 0.0f ? 1.0f - target / room : 1.0f);
}

Engine::Vector2 OptimizedVerticalScrollRect::sizeDelta() const {
    const Engine::RectangleTransform* content = Content();
    return content ? content->SizeDelta() : Engine::Vector2{};
}

void OptimizedVerticalScrollRect::OnCallback(int methodID, float time) {
    // A tick that arrives after OnDestroy only cancels its own job.
    if (callbackDisabled) {
        ScrollToInternalToken.Cancel();
        return;
    }
    if (methodID != MID_SCROLL_TO_INTERNAL) return;
    const float value = Engine::Math::SmoothStep(scrollFrom, scrollTo, time);
    if (IsHorizontalList() || Clipping) {
        SetHorizontalNormalizedPosition(value);
    } else {
        SetVerticalNormalizedPosition(value);
    }
    // Setting the position may already have used up this frame's calculation through the value
    // listener; clearing the mark lets the full one run.
    calculatedThisFrame = false;
    CalculateNeeds(true);
}

// ---- drags

void OptimizedVerticalScrollRect::OnBeginDrag(Engine::PointerData& data) {
    if (!Dragable) return;
    Engine::ScrollView::OnBeginDrag(data);
    // Other buttons reach the base class but never count as a drag here.
    if (data.button == Engine::PointerButton::Left && IsActiveAndEnabled()) Dragging = true;
}

void OptimizedVerticalScrollRect::OnDrag(Engine::PointerData& data) {
    if (!Dragable) return;
    Engine::ScrollView::OnDrag(data);
}

void OptimizedVerticalScrollRect::OnEndDrag(Engine::PointerData& data) {
    if (!Dragable) return;
    Engine::ScrollView::OnEndDrag(data);
    if (data.button != Engine::PointerButton::Left) return;
    // Cleared before the call, since OnValueChanged returns early during a drag and would not
    // snap.
    Dragging = false;
    OnValueChanged();
}

void OptimizedVerticalScrollRect::OnDisable() {
    Engine::ScrollView::OnDisable();
    // A hidden list must not go on gliding.
    ScrollToInternalToken.Cancel();
}

void OptimizedVerticalScrollRect::OnDestroy() {
    callbackDisabled = true;
    Engine::ScrollView::OnDestroy();
}

} // namespace Vexo::UI
