/*
 * Gives a row view access to its rectangle and a height to read or write. The rectangle is looked
 * up on first use and kept.
 */
#include "ExternalShared/ui/scroll/ScrollRectElement.h"

#include "Engine/objects/CloneMap.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "ExternalShared/ui/scroll/OptimizedVerticalScrollRect.h"

namespace Vexo::UI {

// The references are swapped for their counterparts in the map, so a cloned view need not point at
// the source's rectangle or list.
void ScrollRectElement::RemapReferences(const Engine::CloneMap& map) {
    Engine::Behaviour::RemapReferences(map);
    rectTransform = map.Remap(rectTransform.Get());
    SRect = map.Remap(SRect.Get());
}

Engine::RectangleTransform* ScrollRectElement::Rect() {
    if (rectTransform.Get() == nullptr) rectTransform = Owner().GetRectangleTransform();
    return rectTransform.Get();
}

// A rectangle 100 high with a vertical scale of 0.5 reads as 50; without a rectangle the result is
// 0.
float ScrollRectElement::Height() {
    Engine::RectangleTransform* rect = Rect();
    return rect ? rect->Size().y * GetTransform().LocalScale().y : 0.0f;
}

void ScrollRectElement::Height(float value) {
    Engine::RectangleTransform* rect = Rect();
    if (rect == nullptr) return;
    Engine::Vector2 size = rect->SizeDelta();
    size.y = value;
    rect->SetSizeDelta(size);
}

} // namespace Vexo::UI
