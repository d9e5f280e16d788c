#pragma once

#include "Engine/core/Color.h"
#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Ref.h"
#include "ExternalShared/runtime/behaviours/BaseBehaviour.h"
#include "ExternalShared/runtime/callbacks/CallbackInterfaces.h"
#include "ExternalShared/runtime/callbacks/JobCancellationToken.h"

#include <functional>
#include <string>

namespace Engine {
class Label;
class PushButton;
class SceneObject;
} // namespace Engine
namespace Vexo::UI {
class RuntimeImage;
}

namespace Quabb {
struct ButtonTheme;
}

namespace Quabb::UI {

class UIGradient;

// The screens' themed button: a background and a silhouette coloured by two gradients, a text
// with a shadow, what a click does, and a short scale pulse on demand.
class QuabbButton : public BaseBehaviour, public CallbackManagement::ICallbackReceiver {
public:
    static constexpr int MID_DO_PULSE = 0;
    static constexpr float kPulseDuration = 0.5f;

    Engine::Ref<Engine::SceneObject> ShadowNode;
    Engine::Ref<Engine::SceneObject> BackgroundNode;
    Engine::Ref<Engine::SceneObject> SilhouetteNode;
    Engine::Ref<Engine::PushButton> Button;
    Engine::Ref<Engine::Label> ButtonText;
    Engine::Ref<Engine::SceneObject> LockObject;

    QuabbButton() = default;
    QuabbButton(const QuabbButton&) = default;

    // Once: finds its parts and listens to the button's clicks.
    void Initialize();
    void OnClick();
    void SetOnClickAction(std::function<void()> action) { onClick = std::move(action); }
    void SetText(const std::string& text);
    void SetTheme(const ButtonTheme& theme);
    void SetShadowColor(Engine::Color color);
    void SetLockedState(bool locked);
    // One swell and back over half a second of real time; ignored while one runs.
    void PulseOnce();
    bool IsPulsing() const { return DoPulseToken.IsRunning(); }

    UIGradient* backgroundGradient() const { return backgroundGradient_.Get(); }
    UIGradient* silhouetteGradient() const { return silhouetteGradient_.Get(); }

    void OnCallback(int methodID, float time) override;

protected:
    void OnDisable() override;
    void OnDestroy() override;
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    Engine::FreshOnCopy<Engine::Ref<Vexo::UI::RuntimeImage>> shadowImage;
    Engine::FreshOnCopy<Engine::Ref<UIGradient>> backgroundGradient_;
    Engine::FreshOnCopy<Engine::Ref<UIGradient>> silhouetteGradient_;
    Engine::FreshOnCopy<Engine::Ref<Engine::Label>> buttonTextShadow;
    Engine::FreshOnCopy<std::function<void()>> onClick;
    Engine::FreshOnCopy<bool> isInitialized;
    Engine::FreshOnCopy<bool> callbackDisabled;
    Engine::FreshOnCopy<CallbackManagement::JobCancellationToken> DoPulseToken;
};

} // namespace Quabb::UI
