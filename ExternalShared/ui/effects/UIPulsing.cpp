/*
 * Scales an object up and down along a sine of the clock. Awake derives the two bounds from the
 * scale it finds, OnEnable books the per-frame callback, and OnUpdate sets the scale;
 * OnGroupsChanged may switch the component on or off with its interface groups.
 */
#include "ExternalShared/ui/effects/UIPulsing.h"

#include "Engine/core/Math.h"
#include "Engine/loop/Time.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"
#include "ExternalShared/ui/widgets/UIExtension.h"

#include <array>
#include <cmath>

using CallbackManagement::CallbackManager;
using CallbackManagement::CallbackMethod;

std::span<const CallbackMethod<UIPulsing>> UIPulsing::CallbackMethods() {
    static const std::array<CallbackMethod<UIPulsing>, 1> methods = {
        CallbackMethod<UIPulsing>(&UIPulsing::OnUpdate, &UIPulsing::OnUpdateToken)};
    return methods;
}

void UIPulsing::Awake() {
    const Engine::Vector3 scale = GetTransform().LocalScale();
    OriginalSize = {scale.x, scale.y};
    // A scale of 1 and an Amp of 0.05 give bounds of 0.95 and 1.05.
    FromSize = OriginalSize * (1.0f - Amp);
    ToSize = OriginalSize * (1.0f + Amp);
}

void UIPulsing::OnEnable() {
    CallbackBehaviour::OnEnable();
    size.x = OriginalSize.x;
    size.y = OriginalSize.y;
    OnUpdateToken.Cancel();
    OnUpdateToken = CallbackManager::OnUpdate(this, MID_ON_UPDATE, Unscaled);
}

void UIPulsing::OnUpdate(float) {
    // The clock itself is read, not the passed step, so pulses with equal settings keep in step
    // whenever they were enabled.
    const float time = Unscaled ? Engine::Time::UnscaledTime() : Engine::Time::TimeSinceStart();
    const float s = Engine::Math::Lerp(FromSize.x, ToSize.x, std::fabs(std::sin(time * Speed)));
    size = {s, s, 1.0f};
    GetTransform().SetLocalScale(size);
}

void UIPulsing::OnGroupsChanged() {
    if (!CanCanvasOverride) return;
    SetEnabled(Vexo::UI::UIExtension::IsCanvasGroupInteractable(GetTransform()));
}
