#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Ref.h"
#include "Engine/ui/Image.h"
#include "Engine/ui/SurfaceRenderer.h"
#include "Engine/ui/VertexStream.h"

namespace Vexo::UI {

// An image that draws through a renderer of its canvas's `OpaqueRendererPool` instead of its
// own, so the canvas's opaque pictures draw together. Without a pool on the canvas it draws
// nothing. All of them build their meshes in one shared vertex buffer.
class OpaqueImage : public Engine::Image {
public:
    OpaqueImage() = default;
    // A copy takes a renderer of its own on first use.
    OpaqueImage(const OpaqueImage&) = default;

    // The pooled renderer, taken on first use; none without a pool on the canvas.
    Engine::SurfaceRenderer* canvasRenderer();

protected:
    void FillRenderer() override;
    void OnDisable() override;

private:
    static Engine::VertexStream& s_VertexHelper();

    Engine::FreshOnCopy<Engine::Ref<Engine::SurfaceRenderer>> m_canvasRenderer;
};

} // namespace Vexo::UI
