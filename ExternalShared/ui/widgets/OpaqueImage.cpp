/*
 * Draws an image through a renderer borrowed from a pool under its surface instead of its own.
 * FillRenderer builds the mesh in the shared buffer and hands it over with material and texture.
 */
#include "ExternalShared/ui/widgets/OpaqueImage.h"

#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/ui/Surface.h"
#include "ExternalShared/ui/widgets/OpaqueRendererPool.h"

namespace Vexo::UI {

Engine::VertexStream& OpaqueImage::s_VertexHelper() {
    // The interface runs on one thread, so every opaque image builds into the same buffer.
    static Engine::VertexStream helper;
    return helper;
}

// The renderer is borrowed once and kept. A missing surface, frame or pool gives null, and the
// next call tries again.
Engine::SurfaceRenderer* OpaqueImage::canvasRenderer() {
    if (Engine::SurfaceRenderer* renderer = m_canvasRenderer.Get()) return renderer;
    Engine::Surface* canvas = GetSurface();
    const Engine::RectangleTransform* rect = Frame();
    if (canvas == nullptr || rect == nullptr) return nullptr;
    auto* pool = canvas->Owner().GetComponentInChildren<OpaqueRendererPool>();
    if (pool == nullptr) return nullptr;
    m_canvasRenderer = pool->Get(*rect);
    return m_canvasRenderer.Get();
}

void OpaqueImage::FillRenderer() {
    // The image's own renderer stays empty; it keeps the image's depth for hits.
    Renderer().Clear();
    Engine::SurfaceRenderer* pooled = canvasRenderer();
    if (pooled == nullptr || pooled->Cull()) return;
    Engine::VertexStream& helper = s_VertexHelper();
    // The buffer may still hold another image's mesh.
    helper.Clear();
    const Engine::RectangleTransform* rect = Frame();
    // A rectangle with a negative side adds no shape of its own.
    if (rect != nullptr && rect->GetRect().width >= 0.0f && rect->GetRect().height >= 0.0f) BuildMesh(helper);
    RewriteMesh(helper);
    pooled->SetMesh(helper);
    if (IsActiveAndEnabled()) {
        pooled->SetMaterial(MaterialForRendering());
        pooled->SetTexture(MainTexture());
    }
}

void OpaqueImage::OnDisable() {
    Engine::Image::OnDisable();
    // Clears the drawing but keeps the renderer for the next fill.
    if (Engine::SurfaceRenderer* pooled = m_canvasRenderer.Get()) pooled->Clear();
}

} // namespace Vexo::UI
