/*
 * Links a component to the record its pool handed it and sends its despawn back through that
 * record, between two hooks.
 */
#include "ExternalShared/runtime/pools/management/BaseBehaviourPoolable.h"

#include "Engine/core/Log.h"

#include <array>

using CallbackManagement::CallbackMethod;

void BaseBehaviourPoolable::Reset(const std::shared_ptr<PoolManagement::PooledObjectBase>& po) {
    // Stored before the hook runs, so Reset() can already despawn through it.
    pooledObject = po;
    Reset();
}

void BaseBehaviourPoolable::Despawn(bool safe) {
    OnBeforeDespawn();
    if (pooledObject) {
        pooledObject->Despawn(safe);
    } else {
        Engine::Log::Error("Despawn of a pooled component that no pool spawned", this);
    }
    OnDespawn(safe);
}

std::span<const CallbackMethod<BaseBehaviourPoolable>> BaseBehaviourPoolable::CallbackMethods() {
    // Static because the returned span only refers to the array.
    static const std::array<CallbackMethod<BaseBehaviourPoolable>, 1> methods = {
        CallbackMethod<BaseBehaviourPoolable>(&BaseBehaviourPoolable::DespawnUnsafe,
                                              &BaseBehaviourPoolable::DespawnUnsafeToken)};
    return methods;
}
