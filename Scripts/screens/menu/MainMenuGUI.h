#pragma once

#include "Engine/objects/Ref.h"
#include "Scripts/events/EventListeners.h"
#include "Scripts/screens/FadeableGUIBase.h"
#include "Scripts/screens/IGUI.h"

#include <functional>
#include <string_view>

namespace Engine {
class Component;
class PushButton;
class RectangleTransform;
} // namespace Engine

namespace Quabb::UI {

// The row of buttons over the main menu's map path: Play the selected map, the settings, and
// the endless mode once more than 30 maps are done. A panel opened from here takes the menu's
// place and gives it back when it closes.
class MainMenuGUI : public FadeableGUIBase<MainMenuGUI>,
                    public IGUI,
                    public IBeforeSceneChangeListener,
                    public IUnlockAnimationStartedListener,
                    public IUnlockAnimationFinishedListener {
public:
    static constexpr std::string_view TypeName = "MainMenuGUI";
    static constexpr std::string_view TemplatePath = "GUI/MainMenuGUI";

    Engine::Ref<Engine::RectangleTransform> EndlessModeRT;
    Engine::Ref<Engine::PushButton> PlayButton;
    Engine::Ref<Engine::PushButton> SettingsButton;
    Engine::Ref<Engine::PushButton> EndlessButton;

    MainMenuGUI() = default;
    MainMenuGUI(const MainMenuGUI&) = default;

    void Show() override { ShowGUI(false); }
    void Hide() override { HideGUI(); }

    void OnPlayClick();
    void OnSettingsClick();
    void OnEndlessClick();
    void OnCoopClick() {}
    void OnSocialClick() {}

    // Steps aside for `target` (an IGUI panel): hides the menu, hands the target its close
    // action - swap back to the menu, then the button sound when `soundOnReturn` - through
    // `setCloseAction`, and shows the target.
    void OpenInPlace(Engine::Component& target,
                     const std::function<void(std::function<void()>)>& setCloseAction, bool soundOnReturn);

    // The options and endless panels open in the menu's place and bring it back when closed.
    void OnOptionsClicked();
    void OnEndlessClicked();

    void OnBeforeSceneChange(int buildIndex) override;
    void OnUnlockAnimationStarted(int mapID) override;
    void OnUnlockAnimationFinished(int mapID) override;

protected:
    void Awake() override;
    void OnBeforeShow() override;
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    void SetInteractable(bool interactable);
};

} // namespace Quabb::UI
