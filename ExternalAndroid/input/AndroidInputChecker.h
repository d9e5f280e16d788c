#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "ExternalShared/runtime/behaviours/VexoBehaviour.h"
#include "ExternalShared/runtime/callbacks/CallbackReceiver.h"

#include <functional>
#include <span>

// Watches the back key (Escape on a desktop) once a frame through a persistent scheduler job
// while it is enabled, and calls OnBackButtonPressed when the key went down in this frame.
class AndroidInputChecker : public CallbackManagement::CallbackBehaviour<AndroidInputChecker, VexoBehaviour> {
public:
    static constexpr int MID_ON_UPDATE = 0;

    // Set by the exit dialog; unset, the back key does nothing.
    static std::function<void()>& OnBackButtonPressed();

    CallbackManagement::JobCancellationToken OnUpdateToken;

    AndroidInputChecker() = default;
    AndroidInputChecker(const AndroidInputChecker&) = default;

    void OnUpdate();
    void Logic();

    static std::span<const CallbackManagement::CallbackMethod<AndroidInputChecker>> CallbackMethods();

protected:
    void OnEnable() override;
};
