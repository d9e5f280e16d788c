/*
 * Drives one action-bar button: assigning a form starts a timed flip of the picture, and the
 * callbacks that follow swap the texture halfway and switch the sparkle off after two seconds.
 * Presses go out through EventQueue with the form and Index, and a tutorial step carrying the
 * button's form sends FingerGUI to its place on screen. The flip's starter and its callbacks share
 * needImageSwap and the image scale, which OnDisable settles if it cuts a flip short. Init has to
 * run before spawn and tutorial events arrive.
 */
#include "Scripts/screens/ingame/ActionbarGUIButtonBase.h"

#include "Engine/objects/CloneMap.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Templates.h"
#include "Engine/render/Camera.h"
#include "Engine/render/Screen.h"
#include "Engine/ui/PushButton.h"
#include "Engine/ui/Surface.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"
#include "ExternalShared/ui/image/RuntimeImage.h"
#include "Scripts/data/ImageContainer.h"
#include "Scripts/effects/FormGUIChangeEffect.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/player/InputController.h"
#include "Scripts/screens/ingame/FingerGUI.h"

#include <cmath>

namespace Quabb::UI {

using CallbackManagement::CallbackManager;

ActionbarGUIButtonBase::~ActionbarGUIButtonBase() {
    HideRenderTextureToken.Cancel();
    ScaleFormImageToken.Cancel();
    OnScaleFormImageFinishToken.Cancel();
}

void ActionbarGUIButtonBase::RemapReferences(const Engine::CloneMap& map) {
    Engine::Component::RemapReferences(map);
    FormImage = map.Remap(FormImage);
    ButtonBackground = map.Remap(ButtonBackground);
    ParticleImage = map.Remap(ParticleImage);
    Highlight = map.Remap(Highlight);
    Button = map.Remap(Button);
}

void ActionbarGUIButtonBase::Awake() {
    if (Engine::PushButton* button = Button.Get()) button->AddClickListener([this] { OnButtonPressed(); });
}

void ActionbarGUIButtonBase::Init() {
    // Init can be called again: registered_ keeps the listeners from being added twice, while the
    // reset below it runs each time.
    if (!registered_) {
        EventQueue::OnPlayerSpawnedListeners().Add(this);
        EventQueue::TutorialStepChangedListeners().Add(this);
        registered_ = true;
    }
    Interactable = false;
    if (Engine::SceneObject* sparkle = ParticleImage.Get()) sparkle->SetActive(false);
}

void ActionbarGUIButtonBase::OnButtonPressed() {
    // Init leaves Interactable false, so presses are dropped until it is set from outside, and
    // also while input is paused.
    if (!Interactable || InputController::isPaused) return;
    EventQueue::NotifyOnActionBarButtonPressed(_buttonForm, Index);
}

void ActionbarGUIButtonBase::ButtonForm(PlayerForms form) {
    _buttonForm = form;
    OnButtonFormChanged();
}

void ActionbarGUIButtonBase::OnButtonFormChanged() {
    // Only flags the swap: the old picture stays until the flip is half done. A change during a
    // running flip cancels that job and starts over, and the next swap reads the newest
    // _buttonForm.
    needImageSwap = true;
    ScaleFormImageToken.Cancel();
    ScaleFormImageToken = CallbackManager::PeriodicCallback(this, MID_SCALE_FORM_IMAGE, MID_ON_SCALE_FORM_IMAGE_FINISH,
                                                            FormImageChangeDuration, /*unscaled*/ false);
    if (Engine::SceneObject* sparkle = ParticleImage.Get()) sparkle->SetActive(true);
    if (Engine::Templates::Has(FormGUIChangeEffect::TemplatePath)) {
        if (FormGUIChangeEffect* effect = FormGUIChangeEffect::Instance()) effect->StartAnimation();
    }
    // Restarts the two seconds, so the timer of an earlier change can't switch off the new sparkle
    // too soon.
    HideRenderTextureToken.Cancel();
    HideRenderTextureToken = CallbackManager::DelayedCallback(this, MID_HIDE_RENDER_TEXTURE, 2.0f, /*unscaled*/ false);
}

void ActionbarGUIButtonBase::SetScale(Engine::Vector3 scale) {
    imageScale_ = scale;
    if (Vexo::UI::RuntimeImage* image = FormImage.Get()) image->GetTransform().SetLocalScale(scale);
}

void ActionbarGUIButtonBase::ShowFormPicture() {
    const std::shared_ptr<Vexo::VexoBundleObject> picture = ImageContainer::GetPlayerFormImage(_buttonForm);
    Vexo::UI::RuntimeImage* image = FormImage.Get();
    if (image != nullptr && picture) image->textureObj(*picture);
}

void ActionbarGUIButtonBase::OnCallback(int methodID, float time) {
    // After OnDestroy a late callback only cancels the jobs and touches no scene object.
    if (callbackDisabled) {
        HideRenderTextureToken.Cancel();
        ScaleFormImageToken.Cancel();
        OnScaleFormImageFinishToken.Cancel();
        return;
    }
    switch (methodID) {
    case MID_HIDE_RENDER_TEXTURE:
        if (Engine::SceneObject* sparkle = ParticleImage.Get()) sparkle->SetActive(false);
        break;
    // With time running from 0 to 1, the width goes 1, 0.5, 0, 0.5, 1 at times 0, 0.25, 0.5, 0.75,
    // 1; fabs turns the negative second half into the opening.
    case MID_SCALE_FORM_IMAGE:
        // The picture folds to nothing and opens again with the new form.
        SetScale({std::fabs(1.0f - 2.0f * time), 1.0f, 1.0f});
        // A frame seldom lands on exactly 0.5, so the first one at or past it swaps, and the flag
        // limits that to once per flip.
        if (time >= 0.5f && needImageSwap) {
            ShowFormPicture();
            needImageSwap = false;
        }
        break;
    case MID_ON_SCALE_FORM_IMAGE_FINISH:
        // Covers a flip in which no step reached 0.5, as with one very long frame: the new picture
        // still appears.
        if (needImageSwap) {
            ShowFormPicture();
            needImageSwap = false;
        }
        SetScale({1.0f, 1.0f, 1.0f});
        break;
    default: break;
    }
}

void ActionbarGUIButtonBase::OnPlayerSpawned(const Engine::Vector3&) { SetScale({1.0f, 1.0f, 1.0f}); }

// With a camera on the enclosing surface, its view point gives the fractions. Without one the
// position is taken as pixels: x = 683 on a screen 1366 wide gives 0.5.
Engine::Vector2 ActionbarGUIButtonBase::ScreenFraction() const {
    const Engine::Vector3 at = GetTransform().Position();
    const Engine::Surface* surface = Engine::Surface::Enclosing(Owner());
    const Engine::Camera* camera = surface != nullptr ? surface->WorldCamera() : nullptr;
    if (camera != nullptr) {
        const Engine::Vector3 view = camera->ViewPointOf(at);
        return {view.x, view.y};
    }
    return {at.x / static_cast<float>(Engine::Screen::Width()),
            at.y / static_cast<float>(Engine::Screen::Height())};
}

// The tutorial asks for this button's form: the finger points at it.
void ActionbarGUIButtonBase::OnTutorialStepChanged(int, int value) {
    if (value != static_cast<int>(_buttonForm.Value())) return;
    const Engine::Vector2 at = ScreenFraction();
    FingerGUI::Instance()->Show(at.x, at.y);
}

void ActionbarGUIButtonBase::OnDisable() {
    HideRenderTextureToken.Cancel();
    ScaleFormImageToken.Cancel();
    OnScaleFormImageFinishToken.Cancel();
    // A flip stopped midway could stay folded with the old form, so it is completed at once.
    needImageSwap = false;
    ShowFormPicture();
    SetScale({1.0f, 1.0f, 1.0f});
}

void ActionbarGUIButtonBase::OnDestroy() {
    callbackDisabled = true;
    if (registered_) {
        EventQueue::OnPlayerSpawnedListeners().Remove(this);
        EventQueue::TutorialStepChangedListeners().Remove(this);
        registered_ = false;
    }
}

} // namespace Quabb::UI
