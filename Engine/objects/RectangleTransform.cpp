/*
 * Works out a rectangle from its parent's rectangle, the anchors, pivot and size delta, and keeps
 * anchored positions steady when these change. GetRect climbs through ParentRect on every call, so
 * a change must read the old rectangle first, then alter the fields, place itself again and hand
 * the old rectangle to ChildrenFollow. The anchored position is not stored but derived from the
 * local position.
 */
#include "Engine/objects/RectangleTransform.h"

#include "Engine/objects/SceneObject.h"

namespace Engine {

namespace {
Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
} // namespace

Rect RectangleTransform::ParentRect() const {
    const auto* parent = dynamic_cast<const RectangleTransform*>(Parent());
    return parent ? parent->GetRect() : Rect();
}

// The pivot picks a point between the two anchor points, for each axis apart. A parent from (-100,
// -50) to (100, 50) with anchors (0, 0) and (1, 1) and pivot (0, 1) gives (-100, 50).
Vector2 RectangleTransform::ReferenceIn(Rect parent) const {
    const Vector2 low = parent.Min() + Vector2::Scale(parent.Size(), anchorMin_);
    const Vector2 high = parent.Min() + Vector2::Scale(parent.Size(), anchorMax_);
    return Lerp(low, high, pivot_);
}

Vector2 RectangleTransform::Size() const { return GetRect().Size(); }

// With equal anchors the size is the size delta alone. Anchors 0 and 1 in a parent 200 wide with a
// delta of -20 give a width of 180, from -90 to 90 at pivot 0.5.
Rect RectangleTransform::RectIn(Rect parent) const {
    const Vector2 size = Vector2::Scale(parent.Size(), anchorMax_ - anchorMin_) + sizeDelta_;
    return Rect(Vector2{-pivot_.x * size.x, -pivot_.y * size.y}, size);
}

Rect RectangleTransform::GetRect() const { return RectIn(ParentRect()); }

void RectangleTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
    const Rect r = GetRect();
    corners[0] = ToWorldPoint({r.XMin(), r.YMin(), 0.0f});
    corners[1] = ToWorldPoint({r.XMin(), r.YMax(), 0.0f});
    corners[2] = ToWorldPoint({r.XMax(), r.YMax(), 0.0f});
    corners[3] = ToWorldPoint({r.XMax(), r.YMin(), 0.0f});
}

bool RectangleTransform::ContainsLocal(Vector2 local) const {
    const Rect r = GetRect();
    // Edges inclusive, so a point on a shared border hits both neighbours' test alike.
    return local.x >= r.XMin() && local.x <= r.XMax() && local.y >= r.YMin() && local.y <= r.YMax();
}

// The local position still fits the old parent rectangle, so the old reference recovers the
// anchored position. For a child anchored at the right edge, local x 90 against reference 100 is
// -10; once that edge is at 150, local x becomes 140.
void RectangleTransform::Follow(Rect oldParent) {
    // GetRect would already see the parent's new rectangle here.
    const Rect before = RectIn(oldParent);
    const Vector3& local = LocalPosition();
    const Vector2 anchored = Vector2{local.x, local.y} - ReferenceIn(oldParent);
    SetAnchoredPosition(anchored);
    ChildrenFollow(before);
}

void RectangleTransform::ChildrenFollow(Rect oldOwn) {
    for (std::size_t i = 0; i < ChildCount(); ++i) {
        // Children without a rectangle keep their local position, and nothing below them is
        // visited.
        if (auto* child = dynamic_cast<RectangleTransform*>(GetChild(i))) child->Follow(oldOwn);
    }
}

void RectangleTransform::BeforeParentChange() {
    // Must be read while the old parent is still attached, since the rectangle depends on it.
    rectBeforeParentChange_ = GetRect();
    NotifyWatchers(*this, &RectWatcher::OnBeforeParentChange);
}

void RectangleTransform::AfterParentChange() {
    // A new parent can resize this rectangle (stretched anchors); the children keep their
    // anchored positions in it.
    ChildrenFollow(rectBeforeParentChange_);
    NotifyWatchers(*this, &RectWatcher::OnParentChanged);
    NotifyWatchers(*this, &RectWatcher::OnSurfaceTreeChanged);
    NotifyWatchers(*this, &RectWatcher::OnRectChanged);
}

void NotifyWatchers(Transform& root, void (RectWatcher::*hook)()) {
    SceneObject& object = root.Owner();
    // Ends the whole branch, since nothing below an inactive object is active in the tree.
    if (!object.ActiveInTree()) return;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        if (auto* watcher = dynamic_cast<RectWatcher*>(object.ComponentAt(i))) (watcher->*hook)();
    }
    for (std::size_t i = 0; i < root.ChildCount(); ++i)
        NotifyWatchers(*root.GetChild(i), hook);
}

Vector2 RectangleTransform::AnchoredPosition() const {
    const Vector3& local = LocalPosition();
    return Vector2{local.x, local.y} - AnchorReference();
}

void RectangleTransform::SetAnchoredPosition(Vector2 position) {
    const Vector2 at = AnchorReference() + position;
    const Vector3& local = LocalPosition();
    SetLocalPosition(Vector3{at.x, at.y, local.z});
}

Vector2 RectangleTransform::OffsetMin() const {
    return AnchoredPosition() - Vector2::Scale(sizeDelta_, pivot_);
}

Vector2 RectangleTransform::OffsetMax() const {
    return AnchoredPosition() + Vector2::Scale(sizeDelta_, Vector2{1.0f, 1.0f} - pivot_);
}

// Moves the lower left corner while OffsetMax stays put. From -50 to -30 at pivot 0.5, the delta
// is 20: the size delta goes from 100 to 80 and the anchored position from 0 to 10, so OffsetMax
// is still 10 + 40 = 50.
void RectangleTransform::SetOffsetMin(Vector2 offset) {
    const Vector2 delta = offset - OffsetMin();
    const Vector2 anchored = AnchoredPosition();
    const Rect before = GetRect();
    sizeDelta_ = sizeDelta_ - delta;
    SetAnchoredPosition(anchored + Vector2::Scale(delta, Vector2{1.0f, 1.0f} - pivot_));
    ChildrenFollow(before);
    NotifyWatchers(*this, &RectWatcher::OnRectChanged);
}

// The mirror case: the size grows by the delta and the pivot moves by its own share of it, which
// leaves OffsetMin unchanged.
void RectangleTransform::SetOffsetMax(Vector2 offset) {
    const Vector2 delta = offset - OffsetMax();
    const Vector2 anchored = AnchoredPosition();
    const Rect before = GetRect();
    sizeDelta_ = sizeDelta_ + delta;
    SetAnchoredPosition(anchored + Vector2::Scale(delta, pivot_));
    ChildrenFollow(before);
    NotifyWatchers(*this, &RectWatcher::OnRectChanged);
}

} // namespace Engine
