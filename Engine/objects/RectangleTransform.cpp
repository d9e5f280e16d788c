#include "Engine/objects/RectangleTransform.h"

namespace Engine {

namespace {
Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
} // namespace

Rect RectangleTransform::ParentRect() const {
    const auto* parent = dynamic_cast<const RectangleTransform*>(Parent());
    return parent ? parent->GetRect() : Rect();
}

Vector2 RectangleTransform::AnchorReference() const {
    const Rect parent = ParentRect();
    const Vector2 low = parent.Min() + Vector2::Scale(parent.Size(), anchorMin_);
    const Vector2 high = parent.Min() + Vector2::Scale(parent.Size(), anchorMax_);
    return Lerp(low, high, pivot_);
}

Vector2 RectangleTransform::Size() const {
    const Vector2 parentSize = ParentRect().Size();
    return Vector2::Scale(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
}

Rect RectangleTransform::GetRect() const {
    const Vector2 size = Size();
    return Rect(Vector2{-pivot_.x * size.x, -pivot_.y * size.y}, size);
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

Vector2 RectangleTransform::OffsetMin() const { return AnchoredPosition() - Vector2::Scale(sizeDelta_, pivot_); }

Vector2 RectangleTransform::OffsetMax() const {
    return AnchoredPosition() + Vector2::Scale(sizeDelta_, Vector2{1.0f, 1.0f} - pivot_);
}

void RectangleTransform::SetOffsetMin(Vector2 offset) {
    const Vector2 delta = offset - OffsetMin();
    const Vector2 anchored = AnchoredPosition();
    sizeDelta_ = sizeDelta_ - delta;
    SetAnchoredPosition(anchored + Vector2::Scale(delta, Vector2{1.0f, 1.0f} - pivot_));
}

void RectangleTransform::SetOffsetMax(Vector2 offset) {
    const Vector2 delta = offset - OffsetMax();
    const Vector2 anchored = AnchoredPosition();
    sizeDelta_ = sizeDelta_ + delta;
    SetAnchoredPosition(anchored + Vector2::Scale(delta, pivot_));
}

} // namespace Engine
