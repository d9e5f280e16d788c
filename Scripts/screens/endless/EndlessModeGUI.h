/*
 * Declares the endless window as a singleton that is also a panel. The singleton attribute names
 * the prefab to load it from, and the public references are the parts that the window forwards to.
 * A caller may set a close action before the player closes the window; without one the panel
 * manager hides it.
 */
#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Ref.h"
#include "ExternalShared/runtime/behaviours/VexoSingleton.h"
#include "Scripts/screens/IGUI.h"

#include <functional>
#include <string_view>

namespace Quabb::UI {

class BasePanelGUI;
class EndlessModeFragmentGUI;
class QuabbButton;

// The endless-mode window: the player's figure, name and best, the ranking around the player and
// the button that starts an endless run.
class EndlessModeGUI : public VexoSingleton<EndlessModeGUI>, public IGUI {
public:
    static constexpr std::string_view TypeName = "EndlessModeGUI";
    static constexpr std::string_view TemplatePath = "GUI/EndlessModeGUI";
    // PrefabName reuses TemplatePath, so the path is changed in one place.
    static constexpr Vexo::Attributes::VexoSingletonAttribute SingletonAttribute{.LoadFromPrefab = true,
                                                                                 .PrefabName = TemplatePath};

    Engine::Ref<BasePanelGUI> BasePanel;
    Engine::Ref<EndlessModeFragmentGUI> EndlessFragmentGUI;
    Engine::Ref<QuabbButton> PlayButton;

    EndlessModeGUI() = default;
    EndlessModeGUI(const EndlessModeGUI&) = default;

    void Show() override;
    void Hide() override;
    void Initialize();
    void OnClose();
    // Replaces any earlier action; passing an empty function brings back the default hide in
    // OnClose.
    void SetOnClose(std::function<void()> action) { OnCloseAction = std::move(action); }
    void OnPlayModeClick();
    void SwitchLeaderBoard(int index);

    void OnSingletonInitComplete() override;

protected:
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    Engine::FreshOnCopy<std::function<void()>> OnCloseAction;
    Engine::FreshOnCopy<std::function<void()>> onHide;
    // Set by the first Initialize and not cleared by Hide, so reopening keeps the same handlers.
    Engine::FreshOnCopy<bool> isInitialized;
};

} // namespace Quabb::UI
