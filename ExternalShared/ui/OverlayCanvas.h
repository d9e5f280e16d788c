#pragma once

#include "Engine/objects/CloneMap.h"
#include "Engine/objects/Ref.h"
#include "Engine/ui/Surface.h"
#include "ExternalShared/runtime/behaviours/VexoSingleton.h"
#include "ExternalShared/ui/CanvasElement.h"

#include <string_view>
#include <vector>

namespace Vexo::UI {

// The persistent provider of screen-space overlay canvases: one per distinct request of sort
// order, scaling rule, raycaster and reference size, made on first demand under this
// singleton and kept for as long as it lives.
class OverlayCanvas : public VexoSingleton<OverlayCanvas> {
public:
    static constexpr std::string_view TypeName = "OverlayCanvas";
    static constexpr std::string_view TemplatePath = "Canvases/OverlayCanvas";
    static constexpr Vexo::Attributes::VexoSingletonAttribute SingletonAttribute{
        .DontDestroyOnLoad = true, .LoadFromPrefab = true, .PrefabName = TemplatePath};
    static constexpr int DEFAULT_WIDTH = 1366;
    static constexpr int DEFAULT_HEIGHT = 768;
    // The interface layer every provided canvas lives on.
    static constexpr int UiLayer = 5;

    OverlayCanvas() = default;
    OverlayCanvas(const OverlayCanvas&) = default;

    // The template canvas (a child of the singleton's object, switched off at start).
    Engine::Ref<Engine::Surface> CanvasPrefab;

    static Engine::Surface* Get(int layer, bool isWidthMatch, bool useRaycaster, int width = DEFAULT_WIDTH,
                                int height = DEFAULT_HEIGHT);
    // Get(0, true, true) at 1366 x 768, kept; asked again once the kept one is gone.
    static Engine::Surface* DefaultCanvas();

    // Every canvas provided so far, in creation order.
    static const std::vector<CanvasElement>& Canvases();
    // Registers the template "Canvases/OverlayCanvas" for the current host unless it exists.
    static void EnsureTemplate();

    void OnSingletonInitComplete() override;
    void RemapReferences(const Engine::CloneMap& map) override;

    static void ResetStatics();

private:
    static inline std::vector<CanvasElement> canvases;
    static inline Engine::Ref<Engine::Surface> defaultCanvas;
};

} // namespace Vexo::UI
