/*
 * Keeps views only for the rows between two scroll lines and moves them from one end to the other
 * as the content slides. Setup gathers the old views, AddElement fills Container, and Finish
 * measures, resizes the content and makes the first Calculate, which then runs again on each
 * scroll change. The rows shown are CurrentleftItem up to but not including CurrentrightItex, and
 * InUseElements holds their views in the same order. Views out of use wait in UsableElements.
 */
#include "ExternalShared/ui/scroll/OptimizedHorizontalScrollRect.h"

#include "Engine/objects/Lifetime.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "ExternalShared/ui/widgets/UIExtension.h"

#include <algorithm>
#include <cmath>

namespace Vexo::UI {

void OptimizedHorizontalScrollRect::Awake() {
    if (Engine::RectangleTransform* content = Content()) {
        const Engine::Vector3 local = content->GetTransform().LocalPosition();
        StartPosition = {local.x, local.y};
        // SelectedIndex and SelectedLastIndex measure their glides from this resting position.
        RealStartPosition = content->AnchoredPosition();
    }
}

void OptimizedHorizontalScrollRect::OnEnable() {
    GlidingScrollView::OnEnable();
    OnGroupsChanged();
}

void OptimizedHorizontalScrollRect::OnGroupsChanged() {
    const bool allowed = UIExtension::IsCanvasGroupInteractable(GetTransform());
    // OnEnable comes through here too, so the state is written only when it really differs.
    if (allowed != Enabled()) SetEnabled(allowed);
}

// Zero at the start and falling as the content moves left: with rows 100 wide, -250 means two and
// a half rows have gone by.
float OptimizedHorizontalScrollRect::LeftOffset() const {
    const Engine::RectangleTransform* content = Content();
    return content ? content->OffsetMin().x : 0.0f;
}

void OptimizedHorizontalScrollRect::Setup() {
    StopMovement();
    Engine::RectangleTransform* content = Content();
    // The template is picked once, before any copies exist; on a later Setup the first child could
    // be a recycled view.
    if (templateView.Get() == nullptr && UsableElements.empty() && content && content->ChildCount() > 0)
        templateView = content->GetChild(0)->Owner().GetRectangleTransform();
    UsableElements.insert(UsableElements.begin(), InUseElements.begin(), InUseElements.end());
    InUseElements.clear();
    Container.clear();
}

void OptimizedHorizontalScrollRect::Finish() {
    Engine::RectangleTransform* content = Content();
    // Contentwidth is the width of the visible window, not of the content.
    if (Engine::RectangleTransform* own = Owner().GetRectangleTransform()) Contentwidth = own->Size().x;
    // The row width comes first: the first row in sight is found by it.
    if (Engine::RectangleTransform* view = templateView.Get()) itemwidth = view->Size().x;
    const int count = static_cast<int>(Container.size());
    const int first = itemwidth > 0.0f && count > 0
                          ? std::clamp(static_cast<int>(std::lround(LeftOffset() / -itemwidth)), 0, count - 1)
                          : 0;
    // Equal ends mean an empty range, which Calculate then widens both ways. With rows of 100 and
    // an offset of -250, 2.5 rounds to 3, so row 2 is added on the left and rows 3 onwards on the
    // right.
    CurrentleftItem = CurrentrightItex = first;
    if (content != nullptr) {
        Engine::Vector2 size = content->SizeDelta();
        size.x = static_cast<float>(count) * itemwidth;
        content->SetSizeDelta(size);
    }
    // Without this, each further Finish would add another Calculate per scroll change.
    ClearValueListeners();
    AddValueListener([this](Engine::Vector2) { Calculate(); });
    for (const auto& view : UsableElements)
        if (Engine::RectangleTransform* rect = view.Get()) rect->Owner().SetActive(false);
    if (Engine::RectangleTransform* view = templateView.Get()) view->Owner().SetActive(false);
    Calculate();
    StopMovement();
}

Engine::RectangleTransform* OptimizedHorizontalScrollRect::TakeView(int row, bool atFront) {
    Engine::RectangleTransform* view = nullptr;
    // References whose view no longer exists are dropped on the way to a usable one.
    while (!UsableElements.empty() && view == nullptr) {
        view = UsableElements.front().Get();
        UsableElements.erase(UsableElements.begin());
    }
    if (view == nullptr) {
        Engine::RectangleTransform* source = templateView.Get();
        if (source == nullptr || Content() == nullptr) return nullptr;
        Engine::SceneObject* copy = Engine::Instantiate(source->Owner(), &Content()->GetTransform(), false);
        view = copy->GetRectangleTransform();
    }
    view->Owner().SetActive(true);
    Engine::Vector2 at = view->AnchoredPosition();
    at.x = itemwidth * static_cast<float>(row);
    view->SetAnchoredPosition(at);
    // Runs for recycled views as well as new ones, so a view never keeps the data of its former
    // row.
    if (Fill.Value()) Fill.Value()(Container[static_cast<std::size_t>(row)], *view);
    if (atFront) {
        InUseElements.insert(InUseElements.begin(), view);
    } else {
        InUseElements.emplace_back(view);
    }
    return view;
}

// InUseElements must not be empty; Calculate checks that before each call.
void OptimizedHorizontalScrollRect::Release(bool first) {
    const auto it = first ? InUseElements.begin() : InUseElements.end() - 1;
    Engine::Ref<Engine::RectangleTransform> view = *it;
    InUseElements.erase(it);
    if (Engine::RectangleTransform* rect = view.Get()) rect->Owner().SetActive(false);
    UsableElements.push_back(view);
}

void OptimizedHorizontalScrollRect::Calculate() {
    const int count = static_cast<int>(Container.size());
    if (count == 0 || !(itemwidth > 0.0f)) return;
    const float position = HorizontalNormalizedPosition();
    const float rounded = std::round(position * 100.0f) / 100.0f;
    // Past an end the views stay as they are, except within rounding: -0.004 still counts as 0,
    // while -0.02 returns here.
    if ((position < 0.0f || position > 1.0f) && rounded != 0.0f && rounded != 1.0f) return;
    // Each round moves an end by a row or so until nothing changes; the limit stops a loop that
    // never settles. With rows of 100, a window of 300 and an offset of -250, the lines are -250
    // and -550, and the range settles on rows 2 to 5. Releasing comes before taking, so freed
    // views can be reused in the same round.
    for (int guard = 0; guard < 4 * count + 8; ++guard) {
        leftLine = LeftOffset();
        rigthLine = leftLine - Contentwidth;
        bool changed = false;
        if (leftLine < -itemwidth * static_cast<float>(CurrentleftItem + 1) && CurrentleftItem < count - 1 &&
            !InUseElements.empty()) {
            ++CurrentleftItem;
            Release(true);
            changed = true;
        }
        if (CurrentrightItex > 0 && rigthLine > -itemwidth * static_cast<float>(CurrentrightItex - 1) &&
            !InUseElements.empty()) {
            --CurrentrightItex;
            Release(false);
            changed = true;
        }
        if (CurrentleftItem > 0 && leftLine > -itemwidth * static_cast<float>(CurrentleftItem)) {
            TakeView(CurrentleftItem - 1, true);
            --CurrentleftItem;
            changed = true;
        }
        if (rigthLine < -itemwidth * static_cast<float>(CurrentrightItex) && CurrentrightItex < count) {
            ++CurrentrightItex;
            TakeView(CurrentrightItex - 1, false);
            changed = true;
        }
        if (!changed) break;
    }
}

void OptimizedHorizontalScrollRect::SelectedIndex(int i) {
    if (Container.empty()) return;
    i = std::clamp(i, 0, static_cast<int>(Container.size()) - 1);
    const float width = templateView.Get() ? templateView.Get()->Size().x : itemwidth;
    GlideContentTo(RealStartPosition - Engine::Vector2{static_cast<float>(i) * width, 0.0f}, kSeconds);
}

void OptimizedHorizontalScrollRect::SelectedLastIndex(int i) {
    if (Container.empty()) return;
    i = std::clamp(i, 0, static_cast<int>(Container.size()) - 1);
    const float width = templateView.Get() ? templateView.Get()->Size().x : itemwidth;
    // Puts the row's right edge on the window's right edge: row 4 of width 100 in a window of 300
    // gives -500 + 300 = -200 from the start.
    Engine::Vector2 target = RealStartPosition - Engine::Vector2{static_cast<float>(i + 1) * width, 0.0f} +
                             Engine::Vector2{Contentwidth, 0.0f};
    const float contentWidth = Content() ? Content()->Size().x : 0.0f;
    // Early rows would otherwise leave a gap on the left: row 0 gives -100 + 300 = 200, which
    // becomes 0.
    target.x = std::clamp(target.x, std::min(0.0f, Contentwidth - contentWidth), 0.0f);
    GlideContentTo(target, kSeconds);
}

} // namespace Vexo::UI
