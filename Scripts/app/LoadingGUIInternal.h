#pragma once

#include "Engine/objects/Ref.h"
#include "Engine/routines/Routine.h"
#include "ExternalShared/runtime/behaviours/VexoSingleton.h"
#include "ExternalShared/runtime/loading/ILoadingGUI.h"

#include <string>
#include <string_view>

namespace Vexo::UI {
class RuntimeImage;
}

namespace Quabb {

// The loading panel of the "Loading" scene, which every scene change puts up: it dims the
// screen before the old scene goes and clears it once the new one is built, and raises the
// hub's scene-load-started (as the dim begins), after-scene-change (with the new scene's
// build index, while the screen is still dark) and scene-load-finished (once it is clear)
// events. Made from the template "GUI/LoadingGUI" as a root object of that scene.
class LoadingGUIInternal : public VexoSingleton<LoadingGUIInternal>, public ILoadingGUI {
public:
    static constexpr std::string_view TypeName = "LoadingGUIInternal";
    static constexpr std::string_view TemplatePath = "GUI/LoadingGUI";
    static constexpr Vexo::Attributes::VexoSingletonAttribute SingletonAttribute{
        .DontDestroyOnLoad = false, .LoadFromPrefab = true, .PrefabName = TemplatePath};
    // Above every screen, so nothing shows through the dim.
    static constexpr int SortOrder = 30000;

    // The full-screen image whose alpha is faded.
    Engine::Ref<Vexo::UI::RuntimeImage> bgdim;
    // Seconds of unscaled time for each fade.
    float FadeDuration = 0.25f;

    LoadingGUIInternal() = default;
    LoadingGUIInternal(const LoadingGUIInternal&) = default;
    void RemapReferences(const Engine::CloneMap& map) override;

    // Registers the template the panel is made from.
    static void RegisterTemplate();

    Engine::Routine Initialize() override;
    void OnProgressChanged(float progress, const std::string& name) override;
    Engine::Routine OnFinish() override;

    // Moves the root objects of the "Loading" scene other than the panel's own into the active
    // scene, so what was made while that scene was active outlives its unload.
    void MoveLeftoversToActiveScene();

private:
    Engine::Routine Fade(bool in);
    void SetDimAlpha(float alpha);
};

} // namespace Quabb
