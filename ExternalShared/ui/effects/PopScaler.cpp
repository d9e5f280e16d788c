/*
 * Runs one scale animation both ways on a single job token. Pop starts a periodic job whose
 * progress OnPopUp turns into a scale, and StopPop starts the inverse job over the same two
 * callbacks. A StopPop that comes during the growth is only noted in a flag, and OnPopUpFinished
 * carries it out.
 */
#include "ExternalShared/ui/effects/PopScaler.h"

#include "Engine/core/Math.h"
#include "Engine/objects/Transform.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"

#include <array>

using CallbackManagement::CallbackManager;
using CallbackManagement::CallbackMethod;

std::span<const CallbackMethod<PopScaler>> PopScaler::CallbackMethods() {
    static const std::array<CallbackMethod<PopScaler>, 2> methods = {
        CallbackMethod<PopScaler>(&PopScaler::OnPopUp, &PopScaler::OnPopUpToken),
        CallbackMethod<PopScaler>(&PopScaler::OnPopUpFinished, &PopScaler::OnPopUpFinishedToken)};
    return methods;
}

void PopScaler::Awake() {
    VexoBehaviour::Awake();
    originalScale = GetTransform().LocalScale();
    targetSize = originalScale * ScaleMultiplier;
    currentScale = originalScale;
}

void PopScaler::Pop() {
    // Needs an idle token as well as the inactive state, so a Pop during the shrink starts
    // nothing.
    if (!active && !OnPopUpToken.IsRunning()) {
        active = true;
        OnPopUpToken = CallbackManager::PeriodicCallback(this, MID_ON_POP_UP, MID_ON_POP_UP_FINISHED, Duration(),
                                                         Unscaled);
    }
    // A Pop during the growth withdraws a StopPop that is still waiting.
    becameInactiveWhileTranslating = false;
}

void PopScaler::StopPop() {
    if (!active) return;
    if (OnPopUpToken.IsRunning()) {
        becameInactiveWhileTranslating = true;
        return;
    }
    active = false;
    OnPopUpToken = CallbackManager::PeriodicCallbackInverse(this, MID_ON_POP_UP, MID_ON_POP_UP_FINISHED,
                                                            Duration(), Unscaled);
}

void PopScaler::OnPopUp(float progress) {
    // Only x and y change. From 1 towards 1.1, a progress of 0.5 gives 1.05.
    currentScale.x = Engine::Math::Lerp(originalScale.x, targetSize.x, progress);
    currentScale.y = Engine::Math::Lerp(originalScale.y, targetSize.y, progress);
    currentScale.z = originalScale.z;
    GetTransform().SetLocalScale(currentScale);
}

void PopScaler::OnPopUpFinished() {
    // A shrink ends here too, but with active already false, so only a finished growth can start
    // the waiting shrink.
    if (active && becameInactiveWhileTranslating) {
        becameInactiveWhileTranslating = false;
        // The growth's job is ending now; the shrink starts on a token of its own.
        OnPopUpToken.Cancel();
        StopPop();
    }
}
