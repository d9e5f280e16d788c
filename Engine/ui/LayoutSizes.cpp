/*
 * Picks the one component that speaks for an object's size on an axis and brings its answers into
 * a consistent range. Without such a component the rectangle's size is used, and without a
 * rectangle the wish stays zero.
 */
#include "Engine/ui/LayoutSizes.h"

#include "Engine/objects/Behaviour.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"

#include <algorithm>

namespace Engine {

LayoutWish LayoutWish::Of(const SceneObject& object, int axis) {
    const ILayoutSizes* best = nullptr;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component* component = object.ComponentAt(i);
        auto* sizes = dynamic_cast<ILayoutSizes*>(component);
        if (sizes == nullptr) continue;
        if (auto* behaviour = dynamic_cast<Behaviour*>(component); behaviour && !behaviour->Enabled()) continue;
        // The strict comparison lets the first component win a tie.
        if (best == nullptr || sizes->LayoutPriority() > best->LayoutPriority()) best = sizes;
    }
    LayoutWish wish;
    if (best != nullptr) {
        wish.min = best->MinSize(axis);
        // Preferred never drops below the minimum: 50 and 30 give 50.
        wish.preferred = std::max(wish.min, best->PreferredSize(axis));
        // A negative answer becomes 0, so layouts can add up the shares directly.
        wish.flexible = std::max(0.0f, best->FlexibleSize(axis));
        return wish;
    }
    if (const RectangleTransform* rect = object.GetRectangleTransform()) {
        const float size = axis == 0 ? rect->Size().x : rect->Size().y;
        wish.min = size;
        wish.preferred = size;
    }
    return wish;
}

} // namespace Engine
