#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/objects/Ref.h"
#include "Engine/render/Camera.h"
#include "ExternalShared/runtime/callbacks/CallbackInterfaces.h"
#include "ExternalShared/runtime/callbacks/JobCancellationToken.h"

#include <vector>

namespace Vexo::UI {

// Frames the main camera so the visible width stays the same on every screen shape: an
// orthographic camera (and the additional ones) gets size BaseDistance / aspect; a perspective
// one moves along the forward axis by BaseAspect / aspect from where it stood at wake-up, so
// repeated screen changes never compound.
class SafeFrame : public Engine::Behaviour, public CallbackManagement::ICallbackReceiver {
public:
    static constexpr int MID_ON_UPDATE = 0;

    SafeFrame() = default;
    SafeFrame(const SafeFrame&) = default;
    ~SafeFrame() override;

    float BaseDistance = 5.0f;
    float BaseAspect = 16.0f / 9.0f;
    std::vector<Engine::Ref<Engine::Camera>> AdditionalCameras;
    bool OnUpdateCheck = true;

    void Frame();
    void OnCallback(int methodID, float time) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::FreshOnCopy<int> lastWidth;
    Engine::FreshOnCopy<int> lastHeight;
    Engine::FreshOnCopy<CallbackManagement::JobCancellationToken> OnUpdateToken;
    Engine::FreshOnCopy<bool> callbackDisabled;
    Engine::FreshOnCopy<bool> baseKnown_;
    Engine::FreshOnCopy<float> baseZ_;
};

} // namespace Vexo::UI
