/*
 * Declares a bar button that is at once a scene component, a callback receiver and a listener for
 * spawn and tutorial events. Scene references and the flip duration are public for whoever builds
 * the button, while form, scale and running jobs are private and change through ButtonForm and the
 * callbacks. FreshOnCopy wraps the per-instance state, so a cloned button starts unregistered,
 * without its source's form or jobs.
 */
#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Vector2.h"
#include "Engine/core/Vector3.h"
#include "Engine/objects/Component.h"
#include "Engine/objects/Ref.h"
#include "ExternalShared/runtime/callbacks/CallbackInterfaces.h"
#include "ExternalShared/runtime/callbacks/JobCancellationToken.h"
#include "Scripts/events/EventListeners.h"
#include "Scripts/player/PlayerForms.h"

namespace Engine {
class PushButton;
class SceneObject;
} // namespace Engine
namespace Vexo::UI {
class RuntimeImage;
}

namespace Quabb::UI {

// One form button of the action bar: its picture flips to a new form with a sparkle, its
// background marks the selection, and a press asks the character for its form.
class ActionbarGUIButtonBase : public Engine::Component,
                               public CallbackManagement::ICallbackReceiver,
                               public IOnPlayerSpawnedListener,
                               public ITutorialStepChangedListener {
public:
    // These ids are handed over when a job is started and come back as methodID in OnCallback,
    // whose switch needs them distinct.
    static constexpr int MID_HIDE_RENDER_TEXTURE = 0;
    static constexpr int MID_SCALE_FORM_IMAGE = 1;
    static constexpr int MID_ON_SCALE_FORM_IMAGE_FINISH = 2;

    // Goes out with the form in the press event; the class itself never changes it.
    int Index = 0;
    Engine::Ref<Vexo::UI::RuntimeImage> FormImage;
    Engine::Ref<Vexo::UI::RuntimeImage> ButtonBackground;
    Engine::Ref<Engine::SceneObject> ParticleImage;
    Engine::Ref<Engine::SceneObject> Highlight;
    Engine::Ref<Engine::PushButton> Button;
    // Length of the whole flip; the picture changes at half of it, 0.25 seconds by default.
    float FormImageChangeDuration = 0.5f;
    Engine::FreshOnCopy<bool> Interactable;

    ActionbarGUIButtonBase() = default;
    ActionbarGUIButtonBase(const ActionbarGUIButtonBase&) = default;
    ~ActionbarGUIButtonBase() override;

    PlayerForms ButtonForm() const { return _buttonForm; }
    // Runs the form-change animation.
    void ButtonForm(PlayerForms form);

    void Init();
    void OnButtonPressed();
    void OnButtonFormChanged();
    Engine::Vector3 imageScale() const { return imageScale_; }
    // Where the button is, as fractions of the screen's width and height.
    Engine::Vector2 ScreenFraction() const;

    void OnCallback(int methodID, float time) override;
    void OnPlayerSpawned(const Engine::Vector3& spawnPosition) override;
    void OnTutorialStepChanged(int step, int value) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    void SetScale(Engine::Vector3 scale);
    void ShowFormPicture();

    Engine::FreshOnCopy<CallbackManagement::JobCancellationToken> HideRenderTextureToken;
    Engine::FreshOnCopy<CallbackManagement::JobCancellationToken> ScaleFormImageToken;
    Engine::FreshOnCopy<CallbackManagement::JobCancellationToken> OnScaleFormImageFinishToken;
    // Set by OnDestroy and never cleared.
    Engine::FreshOnCopy<bool> callbackDisabled;
    Engine::FreshOnCopy<bool> registered_;
    Engine::FreshOnCopy<PlayerForms, PlayerForms::None> _buttonForm;
    // Keeps the last scale requested, even when FormImage is empty; starts at full size.
    Engine::FreshOnCopy<Engine::Vector3, &Engine::WholeValue<Engine::Vector3, 1, 1, 1>> imageScale_;
    // True from a form change until ShowFormPicture has run for it, or until the button is
    // disabled.
    Engine::FreshOnCopy<bool> needImageSwap;
};

} // namespace Quabb::UI
