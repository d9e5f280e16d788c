/*
 * Declares a component that moves its object between a resting scale and an enlarged one through
 * callback jobs, with two flags carrying the state from one call to the next.
 */
#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Vector3.h"
#include "ExternalShared/runtime/behaviours/VexoBehaviour.h"
#include "ExternalShared/runtime/callbacks/CallbackReceiver.h"

#include <span>

// Grows to ScaleMultiplier times its scale on Pop and back on StopPop; a StopPop during the
// growth waits for it to end.
class PopScaler : public CallbackManagement::CallbackBehaviour<PopScaler, VexoBehaviour> {
public:
    // Both ids equal the positions of their entries in CallbackMethods; keep the two in step.
    static constexpr int MID_ON_POP_UP = 0;
    static constexpr int MID_ON_POP_UP_FINISHED = 1;

    float ScaleMultiplier = 1.1f;
    // Growths per second: 5 makes one direction take 1 / 5 = 0.2 s.
    float Speed = 5.0f;
    bool Unscaled = true;
    CallbackManagement::JobCancellationToken OnPopUpToken;
    CallbackManagement::JobCancellationToken OnPopUpFinishedToken;

    PopScaler() = default;
    PopScaler(const PopScaler&) = default;

    void Pop();
    void StopPop();
    // Turns false as soon as the shrink starts, not when it ends, and stays true while a StopPop
    // waits for the growth.
    bool IsActive() const { return active; }

    void OnPopUp(float progress);
    void OnPopUpFinished();
    static std::span<const CallbackManagement::CallbackMethod<PopScaler>> CallbackMethods();

protected:
    void Awake() override;

private:
    // A Speed of zero or less gives 0 seconds, which avoids a division by zero and a negative
    // time.
    float Duration() const { return Speed > 0.0f ? 1.0f / Speed : 0.0f; }

    Engine::FreshOnCopy<Engine::Vector3, &Engine::WholeValue<Engine::Vector3, 1, 1, 1>> originalScale;
    Engine::FreshOnCopy<Engine::Vector3, &Engine::WholeValue<Engine::Vector3, 1, 1, 1>> targetSize;
    Engine::FreshOnCopy<Engine::Vector3, &Engine::WholeValue<Engine::Vector3, 1, 1, 1>> currentScale;
    Engine::FreshOnCopy<bool> active;
    Engine::FreshOnCopy<bool> becameInactiveWhileTranslating;
};
