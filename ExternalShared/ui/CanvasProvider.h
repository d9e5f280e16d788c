#pragma once

#include "Engine/objects/CloneMap.h"
#include "Engine/objects/Ref.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Templates.h"
#include "Engine/ui/Surface.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/runtime/behaviours/VexoSingleton.h"
#include "ExternalShared/ui/CanvasElement.h"
#include "ExternalShared/ui/CanvasProvision.h"
#include "ExternalShared/ui/OptimizedCanvasScaler.h"

#include <string>
#include <vector>

namespace Vexo::UI {

// What the canvas providers share: a singleton made from its template (T::TemplatePath: the
// provider with one switched-off template canvas below it), the records of the canvases it
// made, and its cached default canvas.
template <class T>
class CanvasProvider : public VexoSingleton<T> {
public:
    static constexpr int DEFAULT_WIDTH = 1366;
    static constexpr int DEFAULT_HEIGHT = 768;

    // The template canvas (a child of the singleton's object, switched off at start).
    Engine::Ref<Engine::Surface> CanvasPrefab;

    // Every canvas provided so far, in creation order.
    static const std::vector<CanvasElement>& Canvases() { return canvases; }

    // Registers the provider's template for the current host unless it exists.
    static void EnsureTemplate() {
        static const bool registered = (FrameworkStatics::AddReset(&CanvasProvider::ResetStatics), true);
        (void)registered;
        if (Engine::Templates::Has(T::TemplatePath)) return;
        Engine::Templates::Register(std::string(T::TemplatePath), [](Engine::SceneObject& root) {
            T* provider = root.AddComponent<T>();
            Engine::SceneObject* canvas =
                Engine::SceneObject::Create("Canvas", root.GetTransform(), Engine::TransformKind::Rect);
            canvas->SetLayer(5);
            provider->CanvasPrefab = canvas->AddComponent<Engine::Surface>();
            canvas->AddComponent<OptimizedCanvasScaler>();
        });
    }

    static void ResetStatics() {
        canvases.clear();
        defaultCanvas = nullptr;
    }

    void OnSingletonInitComplete() override {
        EnsureEventSystem();
        canvases.clear();
        if (Engine::Surface* prefab = CanvasPrefab.Get()) prefab->Owner().SetActive(false);
    }

    void RemapReferences(const Engine::CloneMap& map) override {
        VexoSingleton<T>::RemapReferences(map);
        CanvasPrefab = map.Remap(CanvasPrefab.Get());
    }

protected:
    CanvasProvider() = default;
    CanvasProvider(const CanvasProvider&) = default;

    // The provider's default canvas, kept; asked for again once the kept one is gone.
    template <class Make> static Engine::Surface* Kept(Make make) {
        if (Engine::Surface* kept = defaultCanvas.Get()) return kept;
        defaultCanvas = make();
        return defaultCanvas.Get();
    }

    static inline std::vector<CanvasElement> canvases;
    static inline Engine::Ref<Engine::Surface> defaultCanvas;
};

} // namespace Vexo::UI
