/*
 * Declares the form bar as a fading panel that listens to run events. Its buttons are both a
 * public list and the state of the bar: each button holds its form and whether it is in use, while
 * the bar adds only the selected index, cached colours and registration flags. InitGUI has to run
 * before the highlight is used.
 */
#pragma once

#include "Engine/core/Color.h"
#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Ref.h"
#include "Scripts/events/EventListeners.h"
#include "Scripts/screens/FadeableGUIBase.h"
#include "Scripts/screens/ingame/ActionbarGUIButtonBase.h"

#include <string_view>
#include <vector>

namespace Engine {
class SceneObject;
}
namespace Quabb {
class GameController;
}

namespace Quabb::UI {

// The row of form buttons at the bottom of a run: the player's way to choose a form, by a
// touch (or click) on a button or by the keys 1 to 4.
class ActionbarGUI : public FadeableGUIBase<ActionbarGUI>,
                     public IOnPlayerFormChangedListener,
                     public IOnKeyDownListener,
                     public IBeforeSceneChangeListener,
                     public ITutorialStartedListener,
                     public ITutorialFinishedListener,
                     public IAvailablePlayerFormsChangedListener,
                     public IReachedLastPlatformListener {
public:
    static constexpr std::string_view TypeName = "ActionbarGUI";
    static constexpr std::string_view SELECTION_ACTIVE_BACKGROUND = "#00BDE4FF";
    static constexpr std::string_view SELECTION_INACTIVE_BACKGROUND = "#02468FFF";
    static constexpr float BACKGROUND_FADE_ALPHA = 0.7f;
    // Limits the number keys that OnKeyDown accepts; the four-form layout fills slots 0 to 3 to
    // match.
    static constexpr int kSlots = 4;

    // A button's position here is its slot number and must equal its Index. Entries may be empty;
    // loops over the list skip them.
    std::vector<Engine::Ref<ActionbarGUIButtonBase>> ButtonBases;
    // The backing under the buttons; off while no button is in use.
    Engine::Ref<Engine::SceneObject> Tray;

    ActionbarGUI() = default;
    ActionbarGUI(const ActionbarGUI&) = default;
    ~ActionbarGUI() override;

    void InitGUI(GameController* gameController);
    int CurrentlySelectedButtonIndex() const { return _currentlySelectedButtonIndex; }
    // Recolours the old and new buttons as well as storing the index; it does not change the
    // player's form.
    void CurrentlySelectedButtonIndex(int index);
    ActionbarGUIButtonBase* GetFirstButton(const BufferedList<PlayerForms>& forms) const;
    void ActivateButton(ActionbarGUIButtonBase& button, PlayerForms form);
    // Draws on the list that Layout builds, so it gives null outside a layout that has filled it.
    ActionbarGUIButtonBase* GetNext() const;
    ActionbarGUIButtonBase* Slot(int index) const;

    void OnPlayerFormChanged(PlayerForms previousForm, PlayerForms newForm, bool needAnimation) override;
    void OnKeyDown(Engine::Key key) override;
    void OnBeforeSceneChange(int buildIndex) override;
    void OnTutorialStarted(int index) override;
    void OnTutorialFinished(int index) override;
    void OnAvailablePlayerFormsChanged(const BufferedList<PlayerForms>& availableForms) override;
    void OnReachedLastPlatform() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroyHook() override;
    void Update() override;
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    void Register(bool on);
    void Layout(const BufferedList<PlayerForms>& availableForms);
    static PlayerForms CurrentForm();

    Engine::FreshOnCopy<GameController*> gameC;
    Engine::FreshOnCopy<Engine::Color> cachedSelectionActiveColor;
    Engine::FreshOnCopy<Engine::Color> cachedSelectionInactiveColor;
    Engine::FreshOnCopy<int, -1> _currentlySelectedButtonIndex;
    // Buttons free to take a new form, emptied at the start of each layout. The pointers do not
    // own the buttons.
    Engine::FreshOnCopy<std::vector<ActionbarGUIButtonBase*>> changeableButtonBases;
    Engine::FreshOnCopy<bool> sceneListener_;
    // True while the run listeners are registered; sceneListener_ tracks the scene-change one
    // separately, as it has a longer life.
    Engine::FreshOnCopy<bool> listening_;
};

} // namespace Quabb::UI
