#include "Engine/ui/ScrollBar.h"

#include "Engine/objects/CloneMap.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void ScrollBar::RemapReferences(const CloneMap& map) {
    Behaviour::RemapReferences(map);
    view_ = map.Remap(view_);
    handle_ = map.Remap(handle_);
}

void ScrollBar::SetView(ScrollView* view) {
    view_ = view;
    Place();
}

void ScrollBar::SetHandleRect(RectangleTransform* rect) {
    handle_ = rect;
    Place();
}

void ScrollBar::LateUpdate() { Follow(); }

void ScrollBar::Follow() {
    ScrollView* view = view_.Get();
    if (view == nullptr) return;
    // A content that fits in the view does not scroll: its position means nothing yet.
    const RectangleTransform* content = view->Content();
    const RectangleTransform* port = view->Viewport();
    if (content == nullptr || port == nullptr || content->Size().y <= port->Size().y) return;
    float value = view->VerticalNormalizedPosition();
    if (!std::isfinite(value)) value = 1.0f;
    if (value == value_) return;
    value_ = value;
    Place();
    // A listener may add or remove listeners: only the ones present now are called.
    const std::size_t count = onValue_.size();
    for (std::size_t i = 0; i < count && i < onValue_.size(); ++i)
        if (onValue_[i]) onValue_[i](value_);
}

void ScrollBar::Place() {
    RectangleTransform* handle = handle_.Get();
    ScrollView* view = view_.Get();
    if (handle == nullptr || view == nullptr) return;
    // The handle is as long as the share of the content in view, and slides along the bar.
    float share = 1.0f;
    const RectangleTransform* content = view->Content();
    const RectangleTransform* port = view->Viewport();
    if (content != nullptr && port != nullptr && content->Size().y > 0.0f)
        share = std::clamp(port->Size().y / content->Size().y, 0.1f, 1.0f);
    const float at = std::clamp(value_, 0.0f, 1.0f) * (1.0f - share);
    handle->SetAnchors({0.0f, at}, {1.0f, at + share});
    handle->SetSizeDelta({0.0f, 0.0f});
    handle->SetAnchoredPosition({0.0f, 0.0f});
}

} // namespace Engine
