#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Ref.h"
#include "ExternalShared/runtime/behaviours/BaseBehaviour.h"
#include "ExternalShared/runtime/callbacks/CallbackInterfaces.h"
#include "ExternalShared/runtime/callbacks/JobCancellationToken.h"

#include <string_view>
#include <vector>

namespace Engine {
class Component;
class Transform;
} // namespace Engine
namespace Vexo::UI {
class RuntimeImage;
}

namespace Quabb::UI {

class RequestDarkness;

// The dark layer put directly under a panel that asks for one. Layers are pooled: a released
// layer fades out over half a second of real time and only then goes back to the pool.
class DarknessGUI : public BaseBehaviour, public CallbackManagement::ICallbackReceiver {
public:
    static constexpr std::string_view TypeName = "DarknessGUI";
    static constexpr float FADE_START_ALPHA = 0.0f;
    static constexpr float FADE_END_ALPHA = 0.6f;
    static constexpr float FADE_DURATION = 0.5f;
    static constexpr int MID_FADE_BACKGROUND = 0;
    static constexpr int MID_FADE_DOWN_BACKGROUND_END = 1;

    DarknessGUI() = default;
    DarknessGUI(const DarknessGUI&) = default;

    // A layer from the pool, or a new one from the template "GUI/DarknessGUI".
    static DarknessGUI* Request();
    // A layer placed under `control`'s object and faded in.
    static DarknessGUI* ShowAsParent(Engine::Component& control);
    // Makes `darkness` a sibling of `parent`, just before it (the first sibling when `parent` is).
    static void Reparent(Engine::Transform& darkness, Engine::Transform& parent);
    // Hands prev's layer to next without a fade.
    static void Reparent(RequestDarkness& prev, RequestDarkness& next);
    static void Hide(DarknessGUI* darkness);

    void FadeUp();
    void FadeDown();
    Vexo::UI::RuntimeImage* Image() const { return image_.Get(); }

    void OnCallback(int methodID, float time) override;

    static int PoolSize();

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Initialize();

    Engine::FreshOnCopy<Engine::Ref<Vexo::UI::RuntimeImage>> image_;
    Engine::FreshOnCopy<bool> isInitialized;
    Engine::FreshOnCopy<CallbackManagement::JobCancellationToken> FadeBackgroundToken;
    Engine::FreshOnCopy<bool> callbackDisabled;
};

} // namespace Quabb::UI
