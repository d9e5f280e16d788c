/*
 * Declares a singleton that is itself a world-space canvas, with getters for its surface and
 * raycaster. The initialisation hook fills both references, so the getters have nothing to give
 * before it has run.
 */
#pragma once

#include "Engine/objects/CloneMap.h"
#include "Engine/objects/Ref.h"
#include "Engine/ui/Raycaster.h"
#include "Engine/ui/Surface.h"
#include "ExternalShared/runtime/behaviours/VexoSingleton.h"

#include <string_view>

namespace Vexo::UI {

// A world-space canvas seen through the main camera, kept across scene loads.
class WorldSpaceCanvasGUI : public VexoSingleton<WorldSpaceCanvasGUI> {
public:
    static constexpr std::string_view TypeName = "WorldSpaceCanvasGUI";
    // No template name is given, so initialisation has to add whatever components the object
    // lacks.
    static constexpr Vexo::Attributes::VexoSingletonAttribute SingletonAttribute{.DontDestroyOnLoad = true};
    static constexpr int kSortOrder = 10;

    WorldSpaceCanvasGUI() = default;
    WorldSpaceCanvasGUI(const WorldSpaceCanvasGUI&) = default;

    Engine::Surface* cachedCanvas() const { return m_cachedCanvas.Get(); }
    Engine::VisualRaycaster* cachedGraphicRaycaster() const { return m_cachedGraphicRaycaster.Get(); }

    void OnSingletonInitComplete() override;
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    // Held as references rather than raw pointers: the getters resolve them on each call, and
    // callers should be ready for null.
    Engine::Ref<Engine::Surface> m_cachedCanvas;
    Engine::Ref<Engine::VisualRaycaster> m_cachedGraphicRaycaster;
};

} // namespace Vexo::UI
