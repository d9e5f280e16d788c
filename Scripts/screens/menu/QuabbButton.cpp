/*
 * Drives one themed button from the references set on it, resolving the components behind them
 * once and using the cached results afterwards. Initialize must run before the other setters can
 * reach the gradients, the shadow image or the text's shadow, because they skip cached references
 * that are still empty. A click goes from the push button through OnClick to the stored action,
 * and a pulse goes from PulseOnce through the callback manager to OnCallback.
 */
#include "Scripts/screens/menu/QuabbButton.h"

#include "Engine/objects/CloneMap.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "Engine/ui/Label.h"
#include "Engine/ui/PushButton.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"
#include "ExternalShared/ui/image/RuntimeImage.h"
#include "Scripts/data/ColorDatabase.h"
#include "Scripts/screens/menu/UIGradient.h"

#include <cmath>
#include <numbers>

namespace Quabb::UI {

using CallbackManagement::CallbackManager;

// Copies only the node references. The cached components, click action, pulse token and flags
// start at their defaults, so a clone needs its own Initialize and its own action.
QuabbButton::QuabbButton(const QuabbButton& other)
    : BaseBehaviour(other), CallbackManagement::ICallbackReceiver(), ShadowNode(other.ShadowNode),
      BackgroundNode(other.BackgroundNode), SilhouetteNode(other.SilhouetteNode), Button(other.Button),
      ButtonText(other.ButtonText), LockObject(other.LockObject) {}

// A fresh copy holds the source's references until this swaps each one for what the map gives.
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
    // A second pass would add another click listener and run the action twice per click.
    if (isInitialized) return;
    isInitialized = true;
    if (Engine::SceneObject* node = ShadowNode.Get())
        shadowImage = node->GetComponent<Vexo::UI::RuntimeImage>();
    if (Engine::SceneObject* node = BackgroundNode.Get())
        backgroundGradient = node->GetComponent<UIGradient>();
    if (Engine::SceneObject* node = SilhouetteNode.Get())
        silhouetteGradient = node->GetComponent<UIGradient>();
    // The text's shadow is the label drawn under it, its first child.
    if (Engine::Label* text = ButtonText.Get()) {
        Engine::Transform& t = text->GetTransform();
        if (t.ChildCount() > 0) buttonTextShadow = t.GetChild(0)->Owner().GetComponent<Engine::Label>();
    }
    if (Engine::PushButton* button = Button.Get()) {
        // The listener keeps a Ref instead of a bare this and tests it on each click, so a null
        // result skips the call.
        const Engine::Ref<QuabbButton> self(this);
        button->AddClickListener([self] {
            if (QuabbButton* b = self.Get()) b->OnClick();
        });
    }
}

void QuabbButton::OnClick() {
    if (onClick) onClick();
}

void QuabbButton::SetText(const std::string& text) {
    if (Engine::Label* label = ButtonText.Get()) label->SetText(text);
    if (Engine::Label* shadow = buttonTextShadow.Get()) shadow->SetText(text);
}

void QuabbButton::SetTheme(const ButtonTheme& theme) {
    UIGradient* background = backgroundGradient.Get();
    UIGradient* silhouette = silhouetteGradient.Get();
    if (theme.BackgroundGradient && background != nullptr)
        UIExtension::ApplyGradient(*theme.BackgroundGradient, *background);
    if (theme.SilhouetteGradient && silhouette != nullptr)
        UIExtension::ApplyGradient(*theme.SilhouetteGradient, *silhouette);
    if (Engine::Label* shadow = buttonTextShadow.Get()) shadow->SetColor(theme.TextShadowColor);
    // Off and on again, so the gradients are built into the meshes.
    Engine::SceneObject& object = Button.Get() != nullptr ? Button.Get()->Owner() : Owner();
    // The object's own flag is saved before the toggle, so a button that was hidden stays hidden.
    const bool active = object.OwnActive();
    object.SetActive(false);
    object.SetActive(active);
    // ApplyGradient changes only the stored colours, so each image is marked dirty to have its
    // vertices built and tinted again.
    for (UIGradient* gradient : {background, silhouette})
        if (gradient != nullptr)
            if (auto* image = gradient->Owner().GetComponent<Vexo::UI::RuntimeImage>())
                image->SetVerticesDirty();
}

void QuabbButton::SetShadowColor(Engine::Color color) {
    if (Vexo::UI::RuntimeImage* image = shadowImage.Get()) image->SetColor(color);
}

void QuabbButton::SetLockedState(bool locked) {
    if (Engine::SceneObject* lock = LockObject.Get()) lock->SetActive(locked);
}

void QuabbButton::PulseOnce() {
    if (DoPulseToken.IsRunning()) return;
    DoPulseToken = CallbackManager::PeriodicCallback(this, MID_DO_PULSE, 0.5f, true, false);
}

void QuabbButton::OnCallback(int methodID, float time) {
    // A tick that arrives after OnDestroy cancels the job and leaves the transform alone.
    if (callbackDisabled) {
        DoPulseToken.Cancel();
        return;
    }
    if (methodID != MID_DO_PULSE) return;
    // Half a sine wave: the scale is 1 at time 0, 1.2 at time 0.5 and 1 again at time 1.
    const float s = 1.0f + 0.2f * std::sin(std::numbers::pi_v<float> * time);
    GetTransform().SetLocalScale({s, s, 1.0f});
}

void QuabbButton::OnDisable() { DoPulseToken.Cancel(); }

void QuabbButton::OnDestroy() { callbackDisabled = true; }

} // namespace Quabb::UI
