#pragma once

#include "Engine/core/Rect.h"
#include "Engine/core/Vector2.h"
#include "Engine/objects/Transform.h"

namespace Engine {

// The transform of an interface object: a rectangle placed by anchors (fractions of the
// parent's rectangle), a pivot (fraction of its own), a size delta and an anchored position.
// A parent that is not a rect transform counts as a zero-sized rectangle.
class RectangleTransform : public Transform {
public:
    Vector2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 anchor) { KeepAnchored([&] { anchorMin_ = anchor; }); }
    Vector2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 anchor) { KeepAnchored([&] { anchorMax_ = anchor; }); }
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(Vector2 pivot) { KeepAnchored([&] { pivot_ = pivot; }); }
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 size) { KeepAnchored([&] { sizeDelta_ = size; }); }

    // The pivot's offset from the anchors' reference point (local position x, y).
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);

    // Corners relative to the anchors.
    Vector2 OffsetMin() const;
    void SetOffsetMin(Vector2 offset);
    Vector2 OffsetMax() const;
    void SetOffsetMax(Vector2 offset);

    // The rectangle in its own local space (the pivot at the origin).
    Rect GetRect() const;
    Vector2 Size() const;

protected:
    RectangleTransform() = default;
    RectangleTransform(const RectangleTransform&) = default;

private:
    friend class SceneObject;

    Rect ParentRect() const;
    // The point of the parent's rectangle the anchored position is measured from.
    Vector2 AnchorReference() const;
    template <class Change>
    void KeepAnchored(Change change) {
        const Vector2 anchored = AnchoredPosition();
        change();
        SetAnchoredPosition(anchored);
    }

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
};

} // namespace Engine
