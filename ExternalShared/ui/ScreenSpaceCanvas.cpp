#include "ExternalShared/ui/ScreenSpaceCanvas.h"

#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Templates.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/ui/CanvasProvision.h"
#include "ExternalShared/ui/OptimizedCanvasScaler.h"

#include <string>

namespace Vexo::UI {

void ScreenSpaceCanvas::EnsureTemplate() {
    static const bool registered = (FrameworkStatics::AddReset(&ScreenSpaceCanvas::ResetStatics), true);
    (void)registered;
    if (Engine::Templates::Has(TemplatePath)) return;
    Engine::Templates::Register(std::string(TemplatePath), [](Engine::SceneObject& root) {
        ScreenSpaceCanvas* provider = root.AddComponent<ScreenSpaceCanvas>();
        Engine::SceneObject* canvas =
            Engine::SceneObject::Create("Canvas", root.GetTransform(), Engine::TransformKind::Rect);
        provider->CanvasPrefab = canvas->AddComponent<Engine::Surface>();
        canvas->AddComponent<OptimizedCanvasScaler>();
    });
}

void ScreenSpaceCanvas::RemapReferences(const Engine::CloneMap& map) {
    VexoSingleton<ScreenSpaceCanvas>::RemapReferences(map);
    CanvasPrefab = map.Remap(CanvasPrefab.Get());
}

const std::vector<CanvasElement>& ScreenSpaceCanvas::Canvases() { return canvases; }

void ScreenSpaceCanvas::ResetStatics() {
    canvases.clear();
    defaultCanvas = nullptr;
}

void ScreenSpaceCanvas::OnSingletonInitComplete() {
    EnsureEventSystem();
    canvases.clear();
    if (Engine::Surface* prefab = CanvasPrefab.Get()) prefab->Owner().SetActive(false);
}

Engine::Surface* ScreenSpaceCanvas::Get(int layer, bool isWidthMatch, bool useRaycaster, int width, int height) {
    EnsureTemplate();
    ScreenSpaceCanvas* provider = Instance();
    for (std::size_t i = canvases.size(); i-- > 0;) {
        if (canvases[i].Canvas.Get() == nullptr) canvases.erase(canvases.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (const CanvasElement& element : canvases) {
        Engine::Surface* canvas = element.Canvas.Get();
        if (canvas->SortOrder() == layer && element.IsWidthMatch == isWidthMatch) return canvas;
    }
    Engine::Surface* canvas =
        MakeProvidedCanvas(provider->CanvasPrefab.Get(), provider->GetTransform(), Engine::SurfaceMode::CameraSpace,
                           layer, isWidthMatch, useRaycaster, width, height);
    CanvasElement record;
    record.Canvas = canvas;
    record.IsWidthMatch = isWidthMatch;
    canvases.push_back(record);
    return canvas;
}

Engine::Surface* ScreenSpaceCanvas::DefaultCanvas() {
    if (Engine::Surface* kept = defaultCanvas.Get()) return kept;
    defaultCanvas = Get(1000, true, true);
    return defaultCanvas.Get();
}

} // namespace Vexo::UI
