#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/Ref.h"

namespace Vexo::UI {

class OptimizedVerticalScrollRect;
class ScrollRectItem;

// The base of a recycling list's row views: a pooled view shows one row at a time.
class ScrollRectElement : public Engine::Behaviour {
public:
    ScrollRectElement() = default;
    ScrollRectElement(const ScrollRectElement&) = default;

    Engine::Ref<Engine::RectangleTransform> rectTransform;
    Engine::FreshOnCopy<Engine::Ref<OptimizedVerticalScrollRect>> SRect;
    Engine::FreshOnCopy<ScrollRectItem*> scrollRectItem;
    Engine::FreshOnCopy<int, -1> index;

    Engine::RectangleTransform* Rect();
    // Rectangle height x local vertical scale; setting it sets the rectangle height.
    float Height();
    void Height(float value);

    virtual void Refresh() {}
    virtual void OnCreate() {}

protected:
    void RemapReferences(const Engine::CloneMap& map) override;
};

} // namespace Vexo::UI
