#pragma once

#include "Engine/ui/Surface.h"
#include "ExternalShared/ui/CanvasProvider.h"

#include <string_view>

namespace Vexo::UI {

// The twin of the overlay provider for camera-space canvases; it goes with the scene that
// made it, and prunes the records of destroyed canvases at each request.
class ScreenSpaceCanvas : public CanvasProvider<ScreenSpaceCanvas> {
public:
    static constexpr std::string_view TypeName = "ScreenSpaceCanvas";
    static constexpr std::string_view TemplatePath = "Canvases/ScreenSpaceCanvas";
    static constexpr Vexo::Attributes::VexoSingletonAttribute SingletonAttribute{
        .DontDestroyOnLoad = false, .LoadFromPrefab = true, .PrefabName = TemplatePath};

    ScreenSpaceCanvas() = default;
    ScreenSpaceCanvas(const ScreenSpaceCanvas&) = default;

    // Matches on sort order and width match alone.
    static Engine::Surface* Get(int layer, bool isWidthMatch, bool useRaycaster, int width = DEFAULT_WIDTH,
                                int height = DEFAULT_HEIGHT);
    // Get(1000, true, true), kept; asked again once the kept one is gone.
    static Engine::Surface* DefaultCanvas();
};

} // namespace Vexo::UI
