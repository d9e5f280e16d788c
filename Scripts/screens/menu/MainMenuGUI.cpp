/*
 * Connects the main menu's buttons to the map path, the options panel and endless mode. Awake
 * attaches the click handlers, and OnBeforeShow refreshes what can be used and registers for scene
 * change and unlock events. Play goes to MainMenuController, while the other two buttons go
 * through OpenInPlace, which hides this menu and leaves the opened panel an action that brings it
 * back.
 */
#include "Scripts/screens/menu/MainMenuGUI.h"

#include "Engine/objects/CloneMap.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/ui/InterfaceGroup.h"
#include "Engine/ui/PushButton.h"
#include "Scripts/data/QuabbDataController.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/screens/PanelManager.h"
#include "Scripts/screens/ScreenParts.h"
#include "Scripts/screens/endless/EndlessModeGUI.h"
#include "Scripts/screens/menu/MainMenuController.h"
#include "Scripts/screens/options/OptionsGUI.h"

namespace Quabb::UI {

void MainMenuGUI::RemapReferences(const Engine::CloneMap& map) {
    FadeableGUIBase<MainMenuGUI>::RemapReferences(map);
    EndlessModeRT = map.Remap(EndlessModeRT);
    PlayButton = map.Remap(PlayButton);
    SettingsButton = map.Remap(SettingsButton);
    EndlessButton = map.Remap(EndlessButton);
}

void MainMenuGUI::Awake() {
    FadeableGUIBase<MainMenuGUI>::Awake();
    if (Engine::PushButton* play = PlayButton.Get()) play->AddClickListener([this] { OnPlayClick(); });
    if (Engine::PushButton* settings = SettingsButton.Get())
        settings->AddClickListener([this] { OnSettingsClick(); });
    if (Engine::PushButton* endless = EndlessButton.Get())
        endless->AddClickListener([this] { OnEndlessClick(); });
}

void MainMenuGUI::OnBeforeShow() {
    FadeableGUIBase<MainMenuGUI>::OnBeforeShow();
    // The endless entry follows the saved progress at each showing, so a mode unlocked since the
    // last one appears now.
    if (Engine::RectangleTransform* endless = EndlessModeRT.Get())
        endless->Owner().SetActive(QuabbDataController::IsEndlessModeUnlocked());
    // Without maps there is nothing to play.
    const MainMenuController* path = MainMenuController::Instance();
    // With no controller at all the button stays usable, and a click then only makes its sound.
    if (Engine::PushButton* play = PlayButton.Get())
        play->SetInteractable(path == nullptr || !path->MapSelectButtons.empty());
    EventQueue::BeforeSceneChangeListeners().Add(this);
    EventQueue::UnlockAnimationStartedListeners().Add(this);
    EventQueue::UnlockAnimationFinishedListeners().Add(this);
}

void MainMenuGUI::OnBeforeSceneChange(int) { HideGUI(); }

void MainMenuGUI::SetInteractable(bool interactable) {
    auto* group = GetComponent<Engine::InterfaceGroup>();
    // The group is added on first need, so the menu's object doesn't have to carry one.
    if (group == nullptr) group = Owner().AddComponent<Engine::InterfaceGroup>();
    group->SetInteractable(interactable);
}

// The whole menu is blocked while an unlock plays, so Play can't start a map before the figure has
// moved on.
void MainMenuGUI::OnUnlockAnimationStarted(int) { SetInteractable(false); }
void MainMenuGUI::OnUnlockAnimationFinished(int) { SetInteractable(true); }

void MainMenuGUI::OnPlayClick() {
    Parts::PlayButtonSound();
    if (MainMenuController* controller = MainMenuController::Instance()) controller->StartCurrentMap();
}

void MainMenuGUI::OnSettingsClick() { OnOptionsClicked(); }
void MainMenuGUI::OnEndlessClick() { OnEndlessClicked(); }

void MainMenuGUI::OpenInPlace(Engine::Component& target,
                              const std::function<void(std::function<void()>)>& setCloseAction,
                              bool soundOnReturn) {
    Parts::PlayButtonSound();
    HideGUI();
    // The close action runs later, when either object may be gone, so it holds references and
    // checks both before use.
    Engine::Ref<Engine::Component> from(&target);
    Engine::Ref<MainMenuGUI> menu(this);
    // The action is set before the panel is shown, so the panel has its way back from the start.
    setCloseAction([from, menu, soundOnReturn] {
        Engine::Component* panel = from.Get();
        MainMenuGUI* self = menu.Get();
        if (panel == nullptr || self == nullptr) return;
        PanelManager::Replace(*panel, *self);
        if (soundOnReturn) Parts::PlayButtonSound();
    });
    PanelManager::Show(target);
}

void MainMenuGUI::OnOptionsClicked() {
    OptionsGUI& options = *OptionsGUI::Instance();
    // The lambda may capture options by reference because OpenInPlace calls it before returning
    // and doesn't store it. Returning from here makes no extra sound.
    OpenInPlace(options, [&options](std::function<void()> close) { options.SetOnClose(std::move(close)); }, false);
}

void MainMenuGUI::OnEndlessClicked() {
    EndlessModeGUI& endless = *EndlessModeGUI::Instance();
    // Unlike the options, this panel's return plays the button sound, after the menu has replaced
    // it.
    OpenInPlace(endless, [&endless](std::function<void()> close) { endless.SetOnClose(std::move(close)); }, true);
}

} // namespace Quabb::UI
