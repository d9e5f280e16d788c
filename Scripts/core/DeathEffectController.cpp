/*
 * Keeps an object at the place of a death for a set time and then runs an action. Spawn stores the
 * action and schedules Finish through FinishToken. Afterwards either Finish destroys the object
 * and runs the action, or Cancel stops the callback and drops the action.
 */
#include "Scripts/core/DeathEffectController.h"

#include "Engine/objects/Lifetime.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"

#include <array>
#include <string>

namespace Quabb {

using CallbackManagement::CallbackManager;
using CallbackManagement::CallbackMethod;

std::span<const CallbackMethod<DeathEffectController>> DeathEffectController::CallbackMethods() {
    static const std::array<CallbackMethod<DeathEffectController>, 1> methods = {
        CallbackMethod<DeathEffectController>(&DeathEffectController::Finish,
                                              &DeathEffectController::FinishToken)};
    return methods;
}

DeathEffectController* DeathEffectController::Spawn(PlatformTypes kind, const Engine::Vector3& position,
                                                    Engine::Transform* parent,
                                                    std::function<void()> onFinish) {
    Engine::SceneObject* object = parent != nullptr ? Engine::SceneObject::Create("DeathEffect", *parent)
                                                    : Engine::SceneObject::Create("DeathEffect");
    // This is the world position, set after parenting, so the parent's own place does not shift
    // the effect.
    object->GetTransform().SetPosition(position);
    auto* effect = object->AddComponent<DeathEffectController>();
    effect->Kind = kind;
    effect->onFinish_ = std::move(onFinish);
    // AnimationLength is read here once; changing it on the returned effect does not move the
    // scheduled end.
    effect->FinishToken =
        CallbackManager::DelayedCallback(effect, MID_FINISH, effect->AnimationLength, /*unscaled*/ false);
    return effect;
}

void DeathEffectController::Cancel() {
    // Stopping the callback comes first, so Finish does not run for an object on its way out.
    FinishToken.Cancel();
    onFinish_ = nullptr;
    Engine::Destroy(&Owner());
}

void DeathEffectController::Finish() {
    // The action may spawn the character again, which may go on to destroy this object.
    std::function<void()> action = std::move(onFinish_);
    onFinish_ = nullptr;
    Engine::Destroy(&Owner());
    // No action is allowed: calling an empty std::function would throw.
    if (action) action();
}

} // namespace Quabb
