/*
 * Hands out renderers for a canvas's opaque images: a live spare is preferred, otherwise a child
 * object is created, and in both cases the renderer is recorded as used and laid out like the
 * caller's rectangle.
 */
#include "ExternalShared/ui/widgets/OpaqueRendererPool.h"

#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"

namespace Vexo::UI {

Engine::SurfaceRenderer* OpaqueRendererPool::Get(const Engine::RectangleTransform& rect) {
    Engine::SurfaceRenderer* renderer = nullptr;
    // Each turn removes the front entry whether or not its reference still resolves, so dead
    // entries are dropped until a live one turns up or the list is empty.
    while (!UnusedRenderers.empty() && renderer == nullptr) {
        renderer = UnusedRenderers.front().Get();
        UnusedRenderers.erase(UnusedRenderers.begin());
    }
    if (renderer == nullptr) {
        Engine::SceneObject* object =
            Engine::SceneObject::Create("opaquerenderer", GetTransform(), Engine::TransformKind::Rect);
        renderer = object->AddComponent<Engine::SurfaceRenderer>();
        object->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    }
    UsedRenderers.emplace_back(renderer);
    if (Engine::RectangleTransform* place = renderer->Owner().GetRectangleTransform()) {
        place->SetAnchors(rect.AnchorMin(), rect.AnchorMax());
        place->SetPivot(rect.Pivot());
        place->SetSizeDelta(rect.SizeDelta());
        place->SetAnchoredPosition(rect.AnchoredPosition());
        place->SetLocalScale(rect.LocalScale());
    }
    return renderer;
}

Engine::SurfaceRenderer* OpaqueRendererPool::Release(Engine::SurfaceRenderer*) { return nullptr; }

} // namespace Vexo::UI
