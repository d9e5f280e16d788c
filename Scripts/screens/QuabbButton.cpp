/*
 * Wires a button's parts together and routes its look, its clicks and its pulse. Initialize must
 * come before SetTheme and SetShadowColor take effect, because it looks up the gradients, the
 * shadow image and the text's shadow they use; a part that was not found is skipped silently.
 * Clicks go through OnClick to whichever action is set at that moment, and the pulse runs on timed
 * callbacks held by DoPulseToken.
 */
#include "Scripts/screens/QuabbButton.h"

#include "Engine/objects/CloneMap.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/ui/Label.h"
#include "Engine/ui/PushButton.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"
#include "ExternalShared/ui/image/RuntimeImage.h"
#include "Scripts/data/ColorDatabase.h"
#include "Scripts/screens/UIExtension.h"
#include "Scripts/screens/UIGradient.h"

#include <cmath>
#include <numbers>

namespace Quabb::UI {

// Only the references set by the template are remapped; those found by Initialize are looked up on
// each button itself.
void QuabbButton::RemapReferences(const Engine::CloneMap& map) {
    BaseBehaviour::RemapReferences(map);
    ShadowNode = map.Remap(ShadowNode);
    BackgroundNode = map.Remap(BackgroundNode);
    SilhouetteNode = map.Remap(SilhouetteNode);
    Button = map.Remap(Button);
    ButtonText = map.Remap(ButtonText);
    LockObject = map.Remap(LockObject);
}

void QuabbButton::Initialize() {
    // A second run would add a second click listener, and each click would then run the action
    // twice.
    if (isInitialized) return;
    isInitialized = true;
    if (Engine::SceneObject* shadow = ShadowNode.Get())
        shadowImage = shadow->GetComponent<Vexo::UI::RuntimeImage>();
    if (Engine::SceneObject* background = BackgroundNode.Get())
        backgroundGradient_ = background->GetComponent<UIGradient>();
    if (Engine::SceneObject* silhouette = SilhouetteNode.Get())
        silhouetteGradient_ = silhouette->GetComponent<UIGradient>();
    // The text's shadow is the label drawn under it.
    if (Engine::Label* text = ButtonText.Get()) {
        for (Engine::Label* label : text->Owner().GetComponentsInChildren<Engine::Label>(true))
            if (label != text) buttonTextShadow = label;
    }
    if (Engine::PushButton* button = Button.Get()) button->AddClickListener([this] { OnClick(); });
}

void QuabbButton::OnClick() {
    // An empty std::function throws when called, so a button without an action ignores the click.
    if (onClick.Value()) onClick.Value()();
}

// Both labels must carry the same text, or the shadow would show the old words.
void QuabbButton::SetText(const std::string& text) {
    if (Engine::Label* label = ButtonText.Get()) label->SetText(text);
    if (Engine::Label* shadow = buttonTextShadow.Get()) shadow->SetText(text);
}

void QuabbButton::SetTheme(const ButtonTheme& theme) {
    // A theme without a gradient leaves the current one as it is.
    if (UIGradient* background = backgroundGradient_.Get(); background != nullptr && theme.BackgroundGradient)
        UIExtension::ApplyGradient(*theme.BackgroundGradient, *background);
    if (UIGradient* silhouette = silhouetteGradient_.Get(); silhouette != nullptr && theme.SilhouetteGradient)
        UIExtension::ApplyGradient(*theme.SilhouetteGradient, *silhouette);
    if (Engine::Label* shadow = buttonTextShadow.Get()) shadow->SetColor(theme.TextShadowColor);
    // Off and on again, so the gradients are built anew.
    if (Engine::PushButton* button = Button.Get()) {
        // The button's object ends up switched on, even if it was off before.
        button->Owner().SetActive(false);
        button->Owner().SetActive(true);
    }
    if (UIGradient* background = backgroundGradient_.Get()) background->Refresh();
    if (UIGradient* silhouette = silhouetteGradient_.Get()) silhouette->Refresh();
}

void QuabbButton::SetShadowColor(Engine::Color color) {
    if (Vexo::UI::RuntimeImage* shadow = shadowImage.Get()) shadow->SetColor(color);
}

// Changes the badge only; OnClick does not look at it, so the action still runs on a locked
// button.
void QuabbButton::SetLockedState(bool locked) {
    if (Engine::SceneObject* lock = LockObject.Get()) lock->SetActive(locked);
}

void QuabbButton::PulseOnce() {
    if (DoPulseToken.IsRunning()) return;
    DoPulseToken = CallbackManagement::CallbackManager::PeriodicCallback(this, MID_DO_PULSE, kPulseDuration,
                                                                         true, false);
}

void QuabbButton::OnCallback(int methodID, float time) {
    // After destruction a late callback only stops the pulse and leaves the transform alone.
    if (callbackDisabled) {
        DoPulseToken.Cancel();
        return;
    }
    if (methodID != MID_DO_PULSE) return;
    // Half a sine wave: the scale is 1 at time 0, 1.2 at 0.5 and back to 1 at time 1.
    const float s = 1.0f + 0.2f * std::sin(std::numbers::pi_v<float> * time);
    GetTransform().SetLocalScale({s, s, 1.0f});
}

void QuabbButton::OnDisable() { DoPulseToken.Cancel(); }

void QuabbButton::OnDestroy() { callbackDisabled = true; }

} // namespace Quabb::UI
