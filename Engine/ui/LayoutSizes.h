#pragma once

namespace Engine {

class RectangleTransform;
class SceneObject;

// What a component tells layouts about the size its object wants, per axis (0 width, 1
// height). Of several on one object the one with the highest priority speaks.
class ILayoutSizes {
public:
    virtual ~ILayoutSizes() = default;
    virtual float MinSize(int axis) const {
        (void)axis;
        return 0.0f;
    }
    virtual float PreferredSize(int axis) const = 0;
    // Negative: takes no share of spare room.
    virtual float FlexibleSize(int axis) const {
        (void)axis;
        return -1.0f;
    }
    virtual int LayoutPriority() const { return 0; }
};

// The sizes an object asks for: from its highest-priority size source, or its rectangle's
// current size (min and preferred) when it has none.
struct LayoutWish {
    float min = 0.0f;
    float preferred = 0.0f;
    float flexible = 0.0f;
    static LayoutWish Of(const SceneObject& object, int axis);
};

} // namespace Engine
