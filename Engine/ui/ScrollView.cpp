/*
 * Moves a content rectangle through its anchored position and tells listeners when the result
 * differs from the last frame. Drag and scroll handlers place the content at once; LateUpdate
 * springs or glides it while no drag is on, and during a drag measures the velocity to glide with
 * afterwards. Content and view bounds are both held in the view's local space, and Offset compares
 * them to find how far the content has left an edge. OnBeginDrag must succeed first, since OnDrag
 * works from the start points it records.
 */
#include "Engine/ui/ScrollView.h"

#include "Engine/core/Math.h"
#include "Engine/core/Matrix4x4.h"
#include "Engine/loop/Host.h"
#include "Engine/objects/CloneMap.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/ui/Interface.h"
#include "Engine/ui/PointerData.h"
#include "Engine/ui/Surface.h"
#include "Engine/ui/Visual.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

namespace {
// How far a pull of `overStretch` past the edge moves the content: less and less the further
// it goes, never more than the view's size.
float RubberDelta(float overStretch, float viewSize) {
    // A view without size has no scale to stretch against, and would divide by zero below.
    if (viewSize <= 0.0f) return 0.0f;
    const float sign = overStretch < 0.0f ? -1.0f : 1.0f;
    // In a view of 200, a pull of 100 gives (1 - 1 / 1.275) * 200, about 43, and a pull of 1000
    // only about 147. The sign of the pull is kept.
    return (1.0f - 1.0f / (std::fabs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}
} // namespace

void ScrollView::RemapReferences(const CloneMap& map) {
    Behaviour::RemapReferences(map);
    content_ = map.Remap(content_);
    viewport_ = map.Remap(viewport_);
}

RectangleTransform* ScrollView::Viewport() const {
    if (RectangleTransform* viewport = viewport_.Get()) return viewport;
    return Owner().GetRectangleTransform();
}

ScrollView::Bounds ScrollView::ViewBounds() const {
    const RectangleTransform* view = Viewport();
    if (view == nullptr) return {};
    const Engine::Rect r = view->GetRect();
    return {r.Min(), r.Max()};
}

ScrollView::Bounds ScrollView::ContentBounds() const {
    const RectangleTransform* view = Viewport();
    const RectangleTransform* content = content_.Get();
    if (view == nullptr || content == nullptr) return {};
    // Maps content space to world and then into the view's local space, so scale and rotation
    // between the two are accounted for. A rotated content can have its extreme at any corner,
    // hence all four are mapped.
    const Matrix4x4 toView = Interface::WorldMatrix(*view).Inverse() * Interface::WorldMatrix(*content);
    const Engine::Rect r = content->GetRect();
    // The box starts inside out, so the first corner replaces both ends.
    Vector2 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 max{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    for (Vector3 corner : {Vector3{r.XMin(), r.YMin(), 0.0f}, Vector3{r.XMax(), r.YMax(), 0.0f},
                           Vector3{r.XMin(), r.YMax(), 0.0f}, Vector3{r.XMax(), r.YMin(), 0.0f}}) {
        const Vector3 p = toView.MapPoint(corner);
        min = Vector2::Min(min, {p.x, p.y});
        max = Vector2::Max(max, {p.x, p.y});
    }
    // Content smaller than the view is treated as the view's size around its pivot, so it
    // rests where its pivot puts it instead of sliding about.
    const Bounds shown = ViewBounds();
    const Vector2 pivot = content->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        // For a view 300 high and content 100 high with pivot y = 1, the excess is 200: min drops
        // by 200 and max stays, so the content rests at the top.
        const float excess = shown.Size()[axis] - (max[axis] - min[axis]);
        if (excess > 0.0f) {
            min[axis] -= excess * pivot[axis];
            max[axis] += excess * (1.0f - pivot[axis]);
        }
    }
    return {min, max};
}

// The delta is added to the bounds and not to the content, so a caller can test a position before
// taking it. With the view starting at 0 and the content at 10 after the move, the offset is -10.
// The 0.001 margin keeps rounding noise from counting as a gap; a locked axis always gives 0.
Vector2 ScrollView::Offset(Vector2 delta) const {
    Vector2 offset{};
    if (movement_ == Movement::Unrestricted) return offset;
    const Bounds content = ContentBounds();
    const Bounds view = ViewBounds();
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal_) || (axis == 1 && !vertical_)) continue;
        const float min = content.min[axis] + delta[axis];
        const float max = content.max[axis] + delta[axis];
        if (min > view.min[axis] + 0.001f) {
            offset[axis] = view.min[axis] - min;
        } else if (max < view.max[axis] - 0.001f) {
            offset[axis] = view.max[axis] - max;
        }
    }
    return offset;
}

// A locked axis keeps its present coordinate, whatever the caller asks for.
void ScrollView::SetContentPosition(Vector2 position) {
    RectangleTransform* content = content_.Get();
    if (content == nullptr) return;
    const Vector2 current = content->AnchoredPosition();
    if (!horizontal_) position.x = current.x;
    if (!vertical_) position.y = current.y;
    if (position != current) content->SetAnchoredPosition(position);
}

bool ScrollView::PointerInView(const PointerData& data, Vector2& local) const {
    const RectangleTransform* view = Viewport();
    if (view == nullptr) return false;
    Surface* surface = Surface::Enclosing(Owner());
    return ScreenToLocal(*view, data.position, surface ? surface->EventCamera() : nullptr, local);
}

// Takes away the glide before a drag begins, so a press alone is enough to end the inertia.
void ScrollView::OnInitializePotentialDrag(PointerData&) { velocity_ = Vector2{}; }

void ScrollView::OnBeginDrag(PointerData& data) {
    if (!IsActiveAndEnabled() || content_.Get() == nullptr) return;
    if (!PointerInView(data, pointerStart_)) return;
    // Pointer and content starts are a pair taken at the same moment. The flag is set before the
    // callback, which therefore sees Dragging() as true.
    contentStart_ = content_.Get()->AnchoredPosition();
    dragging_ = true;
    if (onBeginDrag) onBeginDrag(data);
}

void ScrollView::OnDrag(PointerData& data) {
    if (!dragging_ || !IsActiveAndEnabled() || content_.Get() == nullptr) return;
    Vector2 local;
    if (!PointerInView(data, local)) return;
    // Works from the whole distance since the drag began, not from the last event, so neither
    // rounding nor the rubber resistance builds up from event to event.
    Vector2 position = contentStart_ + (local - pointerStart_);
    const Vector2 offset = Offset(position - content_.Get()->AnchoredPosition());
    // First brings the content back to the edge, which is all that clamped movement needs. Elastic
    // movement then gives part of the pull back: 40 past the edge of a 200 wide view has offset
    // -40 and ends about 19.8 past it.
    position += offset;
    if (movement_ == Movement::Elastic) {
        const Bounds view = ViewBounds();
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0.0f) position[axis] -= RubberDelta(offset[axis], view.Size()[axis]);
    }
    SetContentPosition(position);
}

void ScrollView::OnEndDrag(PointerData& data) {
    if (!dragging_) return;
    // The velocity is left as it is, for LateUpdate to glide on with.
    dragging_ = false;
    if (onEndDrag) onEndDrag(data);
}

void ScrollView::OnScroll(PointerData& data) {
    RectangleTransform* content = content_.Get();
    if (!IsActiveAndEnabled() || content == nullptr) return;
    Vector2 delta = data.scrollDelta;
    // Scroll and anchored position run opposite ways in y: a positive scroll lowers the content.
    delta.y *= -1.0f;
    // A view that scrolls along one axis also takes the other axis's input when that is stronger.
    // With only vertical on, a scroll of (3, 1) becomes y = -1 and then y = 3.
    if (vertical_ && !horizontal_ && std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    if (horizontal_ && !vertical_ && std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    Vector2 position = content->AnchoredPosition() + delta * sensitivity_;
    // Elastic content may overshoot here; LateUpdate springs it back.
    if (movement_ == Movement::Clamped) position += Offset(position - content->AnchoredPosition());
    SetContentPosition(position);
}

void ScrollView::OnEnable() {
    // Makes the first LateUpdate with a content notify the listeners, even if nothing has moved.
    hasPrevious_ = false;
    dragging_ = false;
}

void ScrollView::OnDisable() {
    dragging_ = false;
    velocity_ = Vector2{};
}

void ScrollView::LateUpdate() {
    RectangleTransform* content = content_.Get();
    if (content == nullptr) return;
    // Unscaled time keeps the scrolling at its own pace when game time is slowed or stopped.
    const float dt = GetHost().UnscaledDeltaTime();
    const Vector2 offset = Offset(Vector2{});
    if (!dragging_ && dt > 0.0f && (offset != Vector2{} || velocity_ != Vector2{})) {
        Vector2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // Chosen per axis: springing back to the edge goes before gliding, so one axis can
            // spring while the other glides. SmoothDamp updates the speed, which is stored for the
            // next frame.
            if (movement_ == Movement::Elastic && offset[axis] != 0.0f) {
                float speed = velocity_[axis];
                position[axis] = Math::SmoothDamp(position[axis], position[axis] + offset[axis], speed,
                                                  elasticity_, std::numeric_limits<float>::infinity(), dt);
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
                velocity_[axis] = speed;
            } else if (inertia_) {
                // Raising the rate to the power dt makes the slowdown independent of the frame
                // rate: at 0.135, a speed of 1000 is 135 after one second, in one step or in many.
                // Speeds below 1 become 0 so that the glide comes to an end.
                velocity_[axis] *= std::pow(deceleration_, dt);
                if (std::fabs(velocity_[axis]) < 1.0f) velocity_[axis] = 0.0f;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0.0f;
            }
        }
        if (movement_ == Movement::Clamped) position += Offset(position - content->AnchoredPosition());
        SetContentPosition(position);
    }
    if (dragging_ && inertia_ && dt > 0.0f) {
        // Must run before previousPosition_ is overwritten below. The blend smooths uneven pointer
        // movement: at dt = 0.02 the weight is 0.2, so content starting from rest and moved at 500
        // gets a velocity of 100 after one frame.
        const Vector2 now = (content->AnchoredPosition() - previousPosition_) * (1.0f / dt);
        velocity_ = Vector2::Lerp(velocity_, now, dt * 10.0f);
    }
    const Bounds contentBounds = ContentBounds(), viewBounds = ViewBounds();
    const Vector2 position = content->AnchoredPosition();
    // Bounds are compared as well as position, because a resized content or view changes the
    // normalised position without moving anything.
    const bool changed = !hasPrevious_ || position != previousPosition_ ||
                         contentBounds.min != previousContent_.min ||
                         contentBounds.max != previousContent_.max || viewBounds.min != previousView_.min ||
                         viewBounds.max != previousView_.max;
    // Stored before Notify, so a move made by a listener shows up as a change in the next
    // LateUpdate.
    previousPosition_ = position;
    previousContent_ = contentBounds;
    previousView_ = viewBounds;
    if (changed) {
        hasPrevious_ = true;
        Notify();
    }
}

void ScrollView::Notify() {
    const Vector2 value = NormalizedPosition();
    // Listeners added during the round wait for the next one; the second loop condition covers a
    // list that was cleared meanwhile.
    const std::size_t count = onValue_.size();
    for (std::size_t i = 0; i < count && i < onValue_.size(); ++i)
        if (onValue_[i]) onValue_[i](value);
}

Vector2 ScrollView::NormalizedPosition() {
    const Bounds content = ContentBounds(), view = ViewBounds();
    Vector2 result{};
    for (int axis = 0; axis < 2; ++axis) {
        const float room = content.Size()[axis] - view.Size()[axis];
        // Content no larger than the view has nowhere to scroll: 0 or 1, never a division by zero.
        if (room <= 0.0001f) {
            result[axis] = view.min[axis] > content.min[axis] + 0.001f ? 1.0f : 0.0f;
        } else {
            // With the view from 0 to 100 and the content from -50 to 150, room is 100 and the
            // result is 50 / 100 = 0.5.
            result[axis] = (view.min[axis] - content.min[axis]) / room;
        }
    }
    return result;
}

void ScrollView::SetNormalizedPosition(Vector2 position) {
    SetHorizontalNormalizedPosition(position.x);
    SetVerticalNormalizedPosition(position.y);
}

void ScrollView::SetHorizontalNormalizedPosition(float value) { SetAxisNormalizedPosition(0, value); }

void ScrollView::SetVerticalNormalizedPosition(float value) { SetAxisNormalizedPosition(1, value); }

void ScrollView::SetAxisNormalizedPosition(int axis, float value) {
    RectangleTransform* content = content_.Get();
    if (content == nullptr || !std::isfinite(value)) return;
    const Bounds c = ContentBounds(), v = ViewBounds();
    const float room = c.Size()[axis] - v.Size()[axis];
    const float wanted = v.min[axis] - value * room;
    Vector2 position = content->AnchoredPosition();
    position[axis] += wanted - c.min[axis];
    if (std::fabs(position[axis] - content->AnchoredPosition()[axis]) > 0.001f)
        content->SetAnchoredPosition(position);
    // Otherwise a glide still under way would carry the content off the position just set.
    velocity_[axis] = 0.0f;
}

} // namespace Engine
