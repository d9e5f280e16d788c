/*
 * Declares a component that scales its object up and down while it is enabled. SizeLow, SizeHigh
 * and the reference scale are read in Awake, so a later change to them does not reach the running
 * pulse, while Speed and Unscaled are read on every update.
 */
#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Vector3.h"
#include "ExternalShared/runtime/behaviours/VexoBehaviour.h"
#include "ExternalShared/runtime/callbacks/CallbackReceiver.h"

#include <span>

// A breathing scale between SizeLow and SizeHigh times its original scale, per axis; back to
// the original when disabled.
class Pulse : public CallbackManagement::CallbackBehaviour<Pulse, VexoBehaviour> {
public:
    static constexpr int MID_ON_UPDATE = 0;

    float SizeLow = 0.95f;
    float SizeHigh = 1.05f;
    // Radians per second, not beats: one beat lasts pi / Speed seconds, about 1.05 s at 3.
    float Speed = 3.0f;
    bool UseReferenceScale = false;
    // Used only with UseReferenceScale; disabling then restores this value, not the scale the
    // object had before.
    Engine::Vector3 ReferenceScale{1.0f, 1.0f, 1.0f};
    bool Unscaled = false;
    CallbackManagement::JobCancellationToken OnUpdateToken;

    Pulse() = default;
    Pulse(const Pulse&) = default;

    void OnUpdate(float time);
    static std::span<const CallbackManagement::CallbackMethod<Pulse>> CallbackMethods();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisablePartial() override;

private:
    Engine::FreshOnCopy<Engine::Vector3, &Engine::WholeValue<Engine::Vector3, 1, 1, 1>> originalSize;
    Engine::FreshOnCopy<Engine::Vector3, &Engine::WholeValue<Engine::Vector3, 1, 1, 1>> minSize;
    Engine::FreshOnCopy<Engine::Vector3, &Engine::WholeValue<Engine::Vector3, 1, 1, 1>> maxSize;
    Engine::FreshOnCopy<Engine::Vector3, &Engine::WholeValue<Engine::Vector3, 1, 1, 1>> internalScale;
};
