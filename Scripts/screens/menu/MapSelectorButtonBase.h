/*
 * Declares the map button, which reacts to selection, body changes and the unlock event, and
 * animates its form icon through timed callbacks. Template references and settings are copied with
 * the button, while FreshOnCopy state starts anew in each clone.
 */
#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Vector3.h"
#include "Engine/objects/Ref.h"
#include "ExternalShared/runtime/behaviours/BaseBehaviour.h"
#include "ExternalShared/runtime/callbacks/CallbackInterfaces.h"
#include "ExternalShared/runtime/callbacks/JobCancellationToken.h"
#include "Scripts/events/EventListeners.h"
#include "Scripts/screens/menu/FormsToUnlockContainer.h"

#include <string_view>
#include <vector>

namespace Engine {
class Label;
class SpriteDrawer;
class StateAnimator;
class Transform;
} // namespace Engine

namespace Quabb {

class SelectorStar;

// One map's button on the main menu's path: a face, the level number, a lock while the map is
// closed, the icon of the form the map introduces and the stars the map has earned.
class MapSelectorButtonBase : public BaseBehaviour,
                              public CallbackManagement::ICallbackReceiver,
                              public IBodyIndexListener,
                              public IUnlockAnimationStartedListener {
public:
    static constexpr std::string_view TemplatePath = "Other/MapSelectorButtonBase";
    // The three IDs are handed to CallbackManager and come back as methodID in OnCallback, so they
    // must differ from one another.
    static constexpr int MID_FORM_ANIMATION = 0;
    static constexpr int MID_UNLOCK_FORM = 1;
    static constexpr int MID_ON_UNLOCKED_FORM_FINISHED = 2;
    static constexpr float FormAnimDuration = 0.7f;
    static constexpr float FormUnlockAnimDuration = 2.0f;

    static int HitHash();
    static int UnlockHash();

    Engine::Ref<Engine::Label> LevelNumberText;
    Engine::Ref<Engine::SpriteDrawer> ButtonMiddle;
    Engine::Ref<Engine::StateAnimator> LockAnimator;
    Engine::Ref<Engine::SpriteDrawer> FormUnlockRender;
    std::vector<Engine::Ref<SelectorStar>> Stars;

    int MapID = 0;
    bool IsLocked = false;
    // Not owned: it points into FormsToUnlockContainer and is null when the map introduces no
    // form.
    const FormsToUnlock* form = nullptr;
    // The icon's transform, set when the button is drawn locked with a form.
    Engine::Ref<Engine::Transform> formUnlockTrans;
    Engine::Vector3 defaultRenderPosition{0.0f, 0.75f, 0.0f};
    // The icon rises 4 units above its rest position when the button is selected.
    Engine::Vector3 endRenderPosition{0.0f, 4.75f, 0.0f};
    // True from the start of the icon's flight until its picture is swapped half way.
    Engine::FreshOnCopy<bool> needRenderSwitch;

    MapSelectorButtonBase() = default;
    MapSelectorButtonBase(const MapSelectorButtonBase&) = default;

    // A button from the template under `parent` at world position `pos`.
    static MapSelectorButtonBase* CreateButton(Engine::Vector3 pos, Engine::Transform& parent, int MapID);

    bool IsSelected() const { return isSelected; }
    // Sets the flag and redraws the face at once; the icon's movement is started separately by the
    // Before methods.
    void IsSelected(bool value);
    bool IsBeingUnlocked() const { return isBeingUnlocked; }

    void SetLockedState(bool locked);
    void Select();
    void Unselect();
    void BeforeSelected();
    void BeforeUnselected();
    void Hit();
    void Unlock();
    void SetLevelNumber();
    void OnUnlockAnimationFinished();
    // Logs the width of the level number in world units.
    void Size() const;

    void OnCallback(int methodID, float time) override;
    void OnBodyIndexChanged(int to) override;
    void OnUnlockAnimationStarted(int mapID) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    void FreeTokens();
    void SetFace(Engine::Sprite* sprite);
    void ShowIcon(Engine::Sprite* sprite, bool locked);
    void SetStarsActive(bool active);

    Engine::FreshOnCopy<bool> isSelected;
    // Set by Unlock and cleared by Select; while it is true the Before methods do nothing.
    Engine::FreshOnCopy<bool> isBeingUnlocked;
    Engine::FreshOnCopy<bool> callbackDisabled;
    // Fresh in each clone, so cancelling a copy's animation cannot stop the one its source is
    // running.
    Engine::FreshOnCopy<CallbackManagement::JobCancellationToken> FormAnimationToken;
    Engine::FreshOnCopy<CallbackManagement::JobCancellationToken> UnlockFormToken;
};

} // namespace Quabb
