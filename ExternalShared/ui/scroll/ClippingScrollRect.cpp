/*
 * Turns a release into a page number and a page number into a content position, which the base
 * class glides to. Pages are laid out from the anchored position recorded in Awake, each as wide
 * as the first child. The count of shown pages limits every page request, so children should be
 * shown or hidden through SetActiveChild, which keeps that count current.
 */
#include "ExternalShared/ui/scroll/ClippingScrollRect.h"

#include "Engine/loop/Host.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "Engine/render/Drawing.h"
#include "ExternalShared/ui/widgets/UIExtension.h"

#include <algorithm>
#include <cmath>

namespace Vexo::UI {

void ClippingScrollRect::Awake() {
    if (Engine::RectangleTransform* content = Content()) {
        currentChildCount = maxChildCount = static_cast<int>(content->ChildCount());
        RealStartPosition = content->AnchoredPosition();
    }
}

void ClippingScrollRect::OnEnable() {
    GlidingScrollView::OnEnable();
    // While this is false, MayGlide holds back the steps of a glide.
    isEnabled = UIExtension::IsCanvasGroupInteractable(GetTransform());
}

void ClippingScrollRect::OnGroupsChanged() { isEnabled = UIExtension::IsCanvasGroupInteractable(GetTransform()); }

void ClippingScrollRect::SetActiveChild(int index, bool state) {
    Engine::RectangleTransform* content = Content();
    if (content == nullptr || index < 0 || index > maxChildCount - 1 ||
        index >= static_cast<int>(content->ChildCount()))
        return;
    Engine::SceneObject& child = content->GetChild(static_cast<std::size_t>(index))->Owner();
    // Leaving when the state already matches keeps the count from changing twice for one child.
    if (child.OwnActive() == state) return;
    child.SetActive(state);
    currentChildCount += state ? 1 : -1;
}

Engine::Vector2 ClippingScrollRect::TargetFor(int i) {
    float page = 0.0f;
    if (Engine::RectangleTransform* content = Content(); content && content->ChildCount() > 0)
        if (const auto* first = content->GetChild(0)->Owner().GetRectangleTransform()) page = first->Size().x;
    // Later pages lie to the right, so the content moves left: with a start of 0 and a width of
    // 300, page 2 is at x -600.
    return {RealStartPosition.x - static_cast<float>(i) * page, RealStartPosition.y};
}

void ClippingScrollRect::SelectedIndex(int i) {
    Engine::RectangleTransform* content = Content();
    // Nothing to page through: no target exists.
    if (content == nullptr || currentChildCount <= 0) return;
    // With 3 pages shown, a request for page 7 goes to page 2.
    GlideContentTo(TargetFor(std::clamp(i, 0, currentChildCount - 1)), kPageSeconds);
}

void ClippingScrollRect::JumpToIndex(int i) {
    Engine::RectangleTransform* content = Content();
    if (content == nullptr || currentChildCount <= 0) return;
    content->SetAnchoredPosition(TargetFor(std::clamp(i, 0, currentChildCount - 1)));
}

int ClippingScrollRect::PageFor(float position, float velocity) const {
    const int n = currentChildCount;
    if (n <= 0) return -1;
    const float width = static_cast<float>(GetHost().Draw().ScreenWidth());
    // The fling shifts the position by a share of one page, scaled by the screen width. With 5
    // pages, position 0.5, speed -2000, width 1000 and sensitivity 1, the shift is 1 / 5 = 0.2; 4
    // * 0.7 = 2.8 then rounds to page 3, where a release at rest gives page 2.
    const float shifted = position + (width > 0.0f ? -0.5f * velocity * DragSensitivity / width : 0.0f) / n;
    return std::min(n - 1, static_cast<int>(std::lround(static_cast<float>(n - 1) * shifted)));
}

void ClippingScrollRect::Settle() {
    const int page = PageFor(HorizontalNormalizedPosition(), Velocity().x);
    if (page >= 0) SelectedIndex(page);
}

void ClippingScrollRect::OnPointerDown(Engine::PointerData&) { StopMovement(); }

// A release without a drag settles too, so content that the press stopped between pages is still
// sent to one.
void ClippingScrollRect::OnPointerUp(Engine::PointerData& data) { OnEndDrag(data); }

void ClippingScrollRect::OnEndDrag(Engine::PointerData& data) {
    GlidingScrollView::OnEndDrag(data);
    Settle();
}

} // namespace Vexo::UI
