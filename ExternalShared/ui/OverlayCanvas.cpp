#include "ExternalShared/ui/OverlayCanvas.h"

#include "Engine/objects/CloneMap.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Templates.h"
#include "Engine/scenes/Scenes.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/ui/CanvasProvision.h"
#include "ExternalShared/ui/OptimizedCanvasScaler.h"

namespace Vexo::UI {

void OverlayCanvas::EnsureTemplate() {
    static const bool registered = (FrameworkStatics::AddReset(&OverlayCanvas::ResetStatics), true);
    (void)registered;
    if (Engine::Templates::Has(TemplatePath)) return;
    Engine::Templates::Register(std::string(TemplatePath), [](Engine::SceneObject& root) {
        OverlayCanvas* provider = root.AddComponent<OverlayCanvas>();
        Engine::SceneObject* canvas =
            Engine::SceneObject::Create("Canvas", root.GetTransform(), Engine::TransformKind::Rect);
        canvas->SetLayer(UiLayer);
        provider->CanvasPrefab = canvas->AddComponent<Engine::Surface>();
        canvas->AddComponent<OptimizedCanvasScaler>();
    });
}

void OverlayCanvas::RemapReferences(const Engine::CloneMap& map) {
    VexoSingleton<OverlayCanvas>::RemapReferences(map);
    CanvasPrefab = map.Remap(CanvasPrefab.Get());
}

const std::vector<CanvasElement>& OverlayCanvas::Canvases() { return canvases; }

void OverlayCanvas::ResetStatics() {
    canvases.clear();
    defaultCanvas = nullptr;
}

void OverlayCanvas::OnSingletonInitComplete() {
    EnsureEventSystem();
    canvases.clear();
    if (Engine::Surface* prefab = CanvasPrefab.Get()) prefab->Owner().SetActive(false);
}

Engine::Surface* OverlayCanvas::Get(int layer, bool isWidthMatch, bool useRaycaster, int width, int height) {
    EnsureTemplate();
    OverlayCanvas* provider = Instance();
    for (const CanvasElement& element : canvases) {
        Engine::Surface* canvas = element.Canvas.Get();
        // Matching reads the live sort order: a canvas whose order was changed elsewhere no
        // longer answers its old order.
        if (canvas != nullptr && canvas->SortOrder() == layer && element.IsWidthMatch == isWidthMatch &&
            element.UseRaycaster == useRaycaster && element.Width == width && element.Height == height)
            return canvas;
    }
    Engine::Surface* canvas =
        MakeProvidedCanvas(provider->CanvasPrefab.Get(), provider->GetTransform(), Engine::SurfaceMode::Overlay,
                           layer, isWidthMatch, useRaycaster, width, height);
    canvases.push_back({canvas, isWidthMatch, useRaycaster, width, height});
    return canvas;
}

Engine::Surface* OverlayCanvas::DefaultCanvas() {
    if (Engine::Surface* kept = defaultCanvas.Get()) return kept;
    defaultCanvas = Get(0, true, true);
    return defaultCanvas.Get();
}

} // namespace Vexo::UI
