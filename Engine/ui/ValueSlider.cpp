/*
 * Turns pointer positions and direct settings into one stored value and shows it through the
 * anchors of the fill and handle. Value changes go through Set, which cleans the number, drops it
 * if nothing changed, moves the rectangles and then calls the listeners. Pointer input arrives as
 * a fraction of the slider's length.
 */
#include "Engine/ui/ValueSlider.h"

#include "Engine/objects/CloneMap.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/ui/PointerData.h"
#include "Engine/ui/Surface.h"
#include "Engine/ui/Visual.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void ValueSlider::RemapReferences(const CloneMap& map) {
    Control::RemapReferences(map);
    fill_ = map.Remap(fill_);
    handle_ = map.Remap(handle_);
}

float ValueSlider::Clean(float value) const {
    if (!std::isfinite(value)) value = min_;
    // The ends are ordered first because std::clamp needs low <= high, and a range may run
    // backwards, such as 10 to 0.
    value = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
    return wholeNumbers_ ? std::round(value) : value;
}

void ValueSlider::Set(float value, bool notify) {
    value = Clean(value);
    // Compared after cleaning, so asking for 12 on a slider already at its maximum of 10 tells no
    // one.
    if (value == value_) return;
    value_ = value;
    Place();
    if (!notify) return;
    const std::size_t count = onValue_.size();
    for (std::size_t i = 0; i < count && i < onValue_.size(); ++i)
        if (onValue_[i]) onValue_[i](value_);
}

void ValueSlider::SetValue(float value) { Set(value, true); }
void ValueSlider::SetValueWithoutNotify(float value) { Set(value, false); }

void ValueSlider::SetRange(float min, float max) {
    if (!std::isfinite(min) || !std::isfinite(max)) return;
    min_ = min;
    max_ = max;
    Set(value_, true);
    // Set returns early when the value stays the same, yet its fraction may have moved: 5 is
    // halfway in 0..10 but a quarter of 0..20.
    Place();
}

void ValueSlider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
}

float ValueSlider::NormalizedValue() const {
    // An empty range would divide by zero.
    if (max_ == min_) return 0.0f;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void ValueSlider::SetNormalizedValue(float value) {
    if (!std::isfinite(value)) return;
    SetValue(min_ + (max_ - min_) * std::clamp(value, 0.0f, 1.0f));
}

void ValueSlider::SetFillRect(RectangleTransform* rect) {
    fill_ = rect;
    Place();
}

void ValueSlider::SetHandleRect(RectangleTransform* rect) {
    handle_ = rect;
    Place();
}

void ValueSlider::Place() {
    const float t = NormalizedValue();
    const int axis = direction_ == Direction::LeftToRight ? 0 : 1;
    if (RectangleTransform* fill = fill_.Get()) {
        Vector2 max = fill->AnchorMax();
        max[axis] = t;
        Vector2 min = fill->AnchorMin();
        min[axis] = 0.0f;
        fill->SetAnchors(min, max);
    }
    if (RectangleTransform* handle = handle_.Get()) {
        Vector2 min = handle->AnchorMin(), max = handle->AnchorMax();
        min[axis] = t;
        max[axis] = t;
        handle->SetAnchors(min, max);
    }
}

void ValueSlider::FollowPointer(const PointerData& data) {
    const RectangleTransform* rect = Owner().GetRectangleTransform();
    if (rect == nullptr) return;
    Surface* surface = Surface::Enclosing(Owner());
    Vector2 local;
    if (!ScreenToLocal(*rect, data.position, surface ? surface->EventCamera() : nullptr, local)) return;
    const Engine::Rect r = rect->GetRect();
    const int axis = direction_ == Direction::LeftToRight ? 0 : 1;
    const float length = axis == 0 ? r.width : r.height;
    if (length <= 0.0f) return;
    const float start = axis == 0 ? r.x : r.y;
    // With a rectangle starting at -100 and 200 long, a local 50 gives 0.75; in a range of 0 to 10
    // that is 7.5, or 8 in whole numbers.
    SetNormalizedValue((local[axis] - start) / length);
}

void ValueSlider::OnPointerDown(PointerData& data) {
    Control::OnPointerDown(data);
    if (IsInteractable()) FollowPointer(data);
}

// Without a threshold, small movements after the press can move the value too.
void ValueSlider::OnInitializePotentialDrag(PointerData& data) { data.useDragThreshold = false; }
void ValueSlider::OnBeginDrag(PointerData&) {}

void ValueSlider::OnDrag(PointerData& data) {
    if (IsInteractable()) FollowPointer(data);
}

} // namespace Engine
