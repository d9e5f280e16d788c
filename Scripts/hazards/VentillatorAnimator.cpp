/*
 * Fakes a spinning rotor by changing the x scale of one transform. WakeUp starts a per-frame job
 * that runs RotateRotor until Sleep cancels its token; newScale keeps the phase in between.
 */
#include "Scripts/hazards/VentillatorAnimator.h"

#include "Engine/objects/CloneMap.h"
#include "Engine/objects/Transform.h"
#include "Engine/render/SpriteDrawer.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"

#include <array>

namespace Quabb {

using CallbackManagement::CallbackManager;
using CallbackManagement::CallbackMethod;

std::span<const CallbackMethod<VentillatorAnimator>> VentillatorAnimator::CallbackMethods() {
    static const std::array<CallbackMethod<VentillatorAnimator>, 1> methods = {
        CallbackMethod<VentillatorAnimator>(&VentillatorAnimator::RotateRotor,
                                            &VentillatorAnimator::RotateRotorToken)};
    return methods;
}

void VentillatorAnimator::RemapReferences(const Engine::CloneMap& map) {
    WindowedMapObject::RemapReferences(map);
    // A cloned ventilator has to turn its own rotor, not that of the object it was copied from.
    RotationTarget = map.Remap(RotationTarget);
    LeftPropeller = map.Remap(LeftPropeller);
    RightPropeller = map.Remap(RightPropeller);
}

void VentillatorAnimator::WakeUp() {
    RotateRotorToken.Cancel();
    RotateRotorToken = CallbackManager::OnUpdate(this, MID_ROTATE_ROTOR, /*unscaled*/ false);
}

void VentillatorAnimator::RotateRotor(float dt) {
    newScale.x += dt * rotationSpeed;
    // At 60 frames a second each step adds 0.5: -1, -0.5, 0, 0.5, and then 1 wraps to -1. Any
    // overshoot is dropped.
    if (newScale.x >= 1.0f) newScale.x = -1.0f;
    if (Engine::Transform* target = RotationTarget.Get()) target->SetLocalScale(newScale);
}

} // namespace Quabb
