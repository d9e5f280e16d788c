#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Vector2.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/objects/Ref.h"
#include "Engine/ui/SurfaceRenderer.h"
#include "ExternalShared/runtime/callbacks/CallbackReceiver.h"

#include <span>

// Shows and hides a renderer (alpha 1 or 0), each phase lasting a random time from its range.
class Blink : public CallbackManagement::CallbackBehaviour<Blink, Engine::Behaviour> {
public:
    static constexpr int MID_ON_BLINK = 0;

    Engine::Ref<Engine::SurfaceRenderer> CanvasRenderer;
    // Minimum and maximum seconds of each phase.
    Engine::Vector2 OnRange{0.5f, 0.5f};
    Engine::Vector2 OffRange{0.5f, 0.5f};
    bool Unscaled = false;
    CallbackManagement::JobCancellationToken OnBlinkToken;

    Blink() = default;
    Blink(const Blink&) = default;

    bool Enabled() const { return isEnabled; }
    void Enabled(bool value);
    void OnBlink();
    static std::span<const CallbackManagement::CallbackMethod<Blink>> CallbackMethods();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Engine::FreshOnCopy<bool> isEnabled;
};
