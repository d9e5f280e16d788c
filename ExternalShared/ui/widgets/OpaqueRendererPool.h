#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/objects/Ref.h"
#include "Engine/ui/SurfaceRenderer.h"

#include <vector>

namespace Engine {
class RectangleTransform;
}

namespace Vexo::UI {

// Renderers that opaque images of a canvas draw through, kept under one object so they draw
// together. A renderer once handed out stays in use for the pool's lifetime.
class OpaqueRendererPool : public Engine::Behaviour {
public:
    OpaqueRendererPool() = default;
    // A copy starts empty: the renderers belong to the original's children.
    OpaqueRendererPool(const OpaqueRendererPool&) = default;

    // The first unused renderer, or a new "opaquerenderer" under the pool, placed once like
    // `rect` (anchored position, size, scale, pivot, anchors; later changes are not followed).
    Engine::SurfaceRenderer* Get(const Engine::RectangleTransform& rect);
    // Renderers are never given back: nothing changes and the answer is none.
    Engine::SurfaceRenderer* Release(Engine::SurfaceRenderer* renderer);

    Engine::FreshOnCopy<std::vector<Engine::Ref<Engine::SurfaceRenderer>>> UsedRenderers;
    Engine::FreshOnCopy<std::vector<Engine::Ref<Engine::SurfaceRenderer>>> UnusedRenderers;
};

} // namespace Vexo::UI
