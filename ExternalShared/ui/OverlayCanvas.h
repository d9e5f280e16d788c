#pragma once

#include "Engine/ui/Surface.h"
#include "ExternalShared/ui/CanvasProvider.h"

#include <string_view>

namespace Vexo::UI {

// The persistent provider of screen-space overlay canvases: one per distinct request of sort
// order, scaling rule, raycaster and reference size, made on first demand under this
// singleton and kept for as long as it lives.
class OverlayCanvas : public CanvasProvider<OverlayCanvas> {
public:
    static constexpr std::string_view TypeName = "OverlayCanvas";
    static constexpr std::string_view TemplatePath = "Canvases/OverlayCanvas";
    static constexpr Vexo::Attributes::VexoSingletonAttribute SingletonAttribute{
        .DontDestroyOnLoad = true, .LoadFromPrefab = true, .PrefabName = TemplatePath};
    // The interface layer every provided canvas lives on.
    static constexpr int UiLayer = 5;

    OverlayCanvas() = default;
    OverlayCanvas(const OverlayCanvas&) = default;

    static Engine::Surface* Get(int layer, bool isWidthMatch, bool useRaycaster, int width = DEFAULT_WIDTH,
                                int height = DEFAULT_HEIGHT);
    // Get(0, true, true) at 1366 x 768, kept; asked again once the kept one is gone.
    static Engine::Surface* DefaultCanvas();
};

} // namespace Vexo::UI
