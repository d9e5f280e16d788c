#pragma once

#include "Engine/objects/CloneMap.h"
#include "Engine/objects/Ref.h"
#include "Engine/ui/Surface.h"
#include "ExternalShared/runtime/behaviours/VexoSingleton.h"
#include "ExternalShared/ui/CanvasElement.h"

#include <string_view>
#include <vector>

namespace Vexo::UI {

// The twin of the overlay provider for camera-space canvases; it goes with the scene that
// made it, and prunes the records of destroyed canvases at each request.
class ScreenSpaceCanvas : public VexoSingleton<ScreenSpaceCanvas> {
public:
    static constexpr std::string_view TypeName = "ScreenSpaceCanvas";
    static constexpr std::string_view TemplatePath = "Canvases/ScreenSpaceCanvas";
    static constexpr Vexo::Attributes::VexoSingletonAttribute SingletonAttribute{
        .DontDestroyOnLoad = false, .LoadFromPrefab = true, .PrefabName = TemplatePath};
    static constexpr int DEFAULT_WIDTH = 1366;
    static constexpr int DEFAULT_HEIGHT = 768;

    ScreenSpaceCanvas() = default;
    ScreenSpaceCanvas(const ScreenSpaceCanvas&) = default;

    Engine::Ref<Engine::Surface> CanvasPrefab;

    // Matches on sort order and width match alone.
    static Engine::Surface* Get(int layer, bool isWidthMatch, bool useRaycaster, int width = DEFAULT_WIDTH,
                                int height = DEFAULT_HEIGHT);
    // Get(1000, true, true), kept; asked again once the kept one is gone.
    static Engine::Surface* DefaultCanvas();
    static const std::vector<CanvasElement>& Canvases();
    static void EnsureTemplate();

    void OnSingletonInitComplete() override;
    void RemapReferences(const Engine::CloneMap& map) override;

    static void ResetStatics();

private:
    static inline std::vector<CanvasElement> canvases;
    static inline Engine::Ref<Engine::Surface> defaultCanvas;
};

} // namespace Vexo::UI
