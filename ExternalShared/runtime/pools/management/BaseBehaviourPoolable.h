#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "ExternalShared/runtime/behaviours/BaseBehaviour.h"
#include "ExternalShared/runtime/callbacks/CallbackReceiver.h"
#include "ExternalShared/runtime/callbacks/JobCancellationToken.h"
#include "ExternalShared/runtime/pools/management/PoolInterfaces.h"
#include "ExternalShared/runtime/pools/management/PooledObjects.h"

#include <memory>
#include <span>

// The base of pooled components: keeps the record of the pool that spawned it, returns itself
// through it, and may schedule its own return (DespawnUnsafeToken, cancelled when it is
// returned, disabled or destroyed).
class BaseBehaviourPoolable
    : public CallbackManagement::CallbackBehaviour<BaseBehaviourPoolable, BaseBehaviour>,
      public IPoolEvents,
      public IDespawn {
public:
    static constexpr int MID_DESPAWN_UNSAFE = 0;

    CallbackManagement::JobCancellationToken DespawnUnsafeToken;

    BaseBehaviourPoolable() = default;
    // A clone belongs to no pool until one spawns it.
    BaseBehaviourPoolable(const BaseBehaviourPoolable&) = default;

    // Taken from a pool: remembers the record, then the Reset hook.
    void Reset(const std::shared_ptr<PoolManagement::PooledObjectBase>& po) final;
    virtual void Reset() {}
    // Returned to the pool: cancels the pending return.
    void Free() override { FreeTokens(); }

    // OnBeforeDespawn, the record's return (Free, re-sort, deactivation while in use), then
    // OnDespawn. A component no pool spawned only runs the hooks (logged).
    void Despawn(bool safe) final;
    void DespawnUnsafe() { Despawn(false); }

    virtual void OnBeforeDespawn() {}
    virtual void OnDespawn(bool safe) { (void)safe; }

    const std::shared_ptr<PoolManagement::PooledObjectBase>& PooledObject() const { return pooledObject; }

    static std::span<const CallbackManagement::CallbackMethod<BaseBehaviourPoolable>> CallbackMethods();

private:
    Engine::FreshOnCopy<std::shared_ptr<PoolManagement::PooledObjectBase>> pooledObject;
};
