#pragma once

#include "Engine/core/Color.h"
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

// The game's themed button: a background and a silhouette coloured by two-colour gradients, a
// text with a shadow and a short pulse on demand.
class QuabbButton : public BaseBehaviour, public CallbackManagement::ICallbackReceiver {
public:
    static constexpr int MID_DO_PULSE = 0;

    Engine::Ref<Engine::SceneObject> ShadowNode;
    Engine::Ref<Engine::SceneObject> BackgroundNode;
    Engine::Ref<Engine::SceneObject> SilhouetteNode;
    Engine::Ref<Engine::PushButton> Button;
    Engine::Ref<Engine::Label> ButtonText;
    Engine::Ref<Engine::SceneObject> LockObject;

    QuabbButton() = default;
    QuabbButton(const QuabbButton& other);

    // Once: finds the shadow image, the two gradients and the text's shadow, and listens to the
    // button.
    void Initialize();
    void OnClick();
    void SetOnClickAction(std::function<void()> action) { onClick = std::move(action); }
    void SetText(const std::string& text);
    void SetTheme(const ButtonTheme& theme);
    void SetShadowColor(Engine::Color color);
    void SetLockedState(bool locked);
    // Ignored while a pulse runs; runs on unscaled time.
    void PulseOnce();

    void OnCallback(int methodID, float time) override;

protected:
    void OnDisable() override;
    void OnDestroy() override;
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    Engine::Ref<Vexo::UI::RuntimeImage> shadowImage;
    Engine::Ref<UIGradient> backgroundGradient;
    Engine::Ref<UIGradient> silhouetteGradient;
    Engine::Ref<Engine::Label> buttonTextShadow;
    std::function<void()> onClick;
    bool isInitialized = false;
    CallbackManagement::JobCancellationToken DoPulseToken;
    bool callbackDisabled = false;
};

} // namespace Quabb::UI
