#pragma once

#include "Engine/core/Rect.h"
#include "Engine/core/Vector2.h"
#include "Engine/objects/RectWatcher.h"
#include "Engine/objects/Transform.h"

namespace Engine {

// The transform of an interface object: a rectangle placed by anchors (fractions of the
// parent's rectangle), a pivot (fraction of its own), a size delta and an anchored position.
// A parent that is not a rect transform counts as a zero-sized rectangle.
class RectangleTransform : public Transform {
public:
    Vector2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 anchor) {
        Reshape([&] { anchorMin_ = anchor; });
    }
    Vector2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 anchor) {
        Reshape([&] { anchorMax_ = anchor; });
    }
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(Vector2 pivot) {
        Reshape([&] { pivot_ = pivot; });
    }
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 size) {
        Reshape([&] { sizeDelta_ = size; });
    }
    // Sets both anchors at once (one notification).
    void SetAnchors(Vector2 min, Vector2 max) {
        Reshape([&] {
            anchorMin_ = min;
            anchorMax_ = max;
        });
    }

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
    // The rectangle's corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 (&corners)[4]) const;
    // Whether a world point, taken into this object's plane, falls inside its rectangle.
    bool ContainsLocal(Vector2 local) const;

protected:
    RectangleTransform() = default;
    void BeforeParentChange() override;
    void AfterParentChange() override;
    RectangleTransform(const RectangleTransform&) = default;

private:
    friend class SceneObject;

    Rect ParentRect() const;
    // The point of the parent's rectangle the anchored position is measured from.
    Vector2 AnchorReference() const { return ReferenceIn(ParentRect()); }
    Vector2 ReferenceIn(Rect parent) const;
    Rect RectIn(Rect parent) const;
    // Keeps the anchored position through the change; children keep theirs in the new
    // rectangle, and everyone below hears of it.
    template <class Change> void Reshape(Change change) {
        const Rect before = GetRect();
        const Vector2 anchored = AnchoredPosition();
        change();
        SetAnchoredPosition(anchored);
        ChildrenFollow(before);
        NotifyWatchers(*this, &RectWatcher::OnRectChanged);
    }
    // The parent's rectangle was `oldParent`: keep the anchored position in the new one.
    void Follow(Rect oldParent);
    void ChildrenFollow(Rect oldOwn);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    // The own rectangle under the old parent, so the children can keep their place in the new one.
    Rect rectBeforeParentChange_;
};

} // namespace Engine
