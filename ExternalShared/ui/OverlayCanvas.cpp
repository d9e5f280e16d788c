#include "ExternalShared/ui/OverlayCanvas.h"

#include "Engine/objects/CloneMap.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Templates.h"
#include "Engine/scenes/Scenes.h"
#include "Engine/ui/EventRouter.h"
#include "Engine/ui/InputModuleBase.h"
#include "Engine/ui/Raycaster.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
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
    // The providers stand in for the shared event system until one exists.
    if (Engine::EventRouter::Current() == nullptr) {
        Engine::SceneObject* events = Engine::SceneObject::Create("EventSystem");
        events->AddComponent<Engine::EventRouter>();
        events->AddComponent<Engine::TouchInputModule>();
        Engine::Scenes::KeepAcrossLoads(*events);
    }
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
    Engine::Surface* prefab = provider->CanvasPrefab.Get();
    Engine::SceneObject* object = prefab ? Engine::Instantiate(prefab->Owner())
                                         : Engine::SceneObject::Create("Canvas", Engine::TransformKind::Rect);
    object->SetLayer(UiLayer);
    Engine::Surface* canvas = object->GetComponent<Engine::Surface>();
    if (canvas == nullptr) canvas = object->AddComponent<Engine::Surface>();
    canvas->SetMode(Engine::SurfaceMode::Overlay);
    object->GetTransform().SetParent(&provider->GetTransform(), true);
    canvas->SetSortOrder(layer);
    object->SetActive(true);

    OptimizedCanvasScaler* scaler = object->GetComponent<OptimizedCanvasScaler>();
    if (scaler == nullptr) scaler = object->AddComponent<OptimizedCanvasScaler>();
    scaler->setReferenceResolution({static_cast<float>(width), static_cast<float>(height)});
    scaler->setMatchWidthOrHeight(isWidthMatch ? 1.0f : 0.0f);
    scaler->SetEnabled(false);
    scaler->SetEnabled(true);

    Engine::VisualRaycaster* raycaster = object->GetComponent<Engine::VisualRaycaster>();
    if (useRaycaster && raycaster == nullptr) object->AddComponent<Engine::VisualRaycaster>();
    if (!useRaycaster && raycaster != nullptr) Engine::DestroyNow(raycaster);

    canvases.push_back({canvas, isWidthMatch, useRaycaster, width, height});
    return canvas;
}

Engine::Surface* OverlayCanvas::DefaultCanvas() {
    if (Engine::Surface* kept = defaultCanvas.Get()) return kept;
    defaultCanvas = Get(0, true, true);
    return defaultCanvas.Get();
}

} // namespace Vexo::UI
