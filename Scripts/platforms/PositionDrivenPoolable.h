#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "ExternalShared/runtime/behaviours/BaseBehaviour.h"
#include "ExternalShared/runtime/pools/management/PoolInterfaces.h"
#include "Scripts/events/EventListeners.h"

#include <memory>

namespace Quabb {

// A pooled object that advances with the character's position events. It keeps the record its
// pool handed it and returns through it once; back in the pool (or switched off) it no longer
// hears positions, so a returned object is never moved or returned again.
class PositionDrivenPoolable : public BaseBehaviour,
                               public IPoolEvents,
                               public IOnPlayerPositionChangedListener {
public:
    Engine::FreshOnCopy<std::shared_ptr<PoolManagement::PooledObjectBase>> currentPooledObject;

    void Reset(const std::shared_ptr<PoolManagement::PooledObjectBase>& po) override {
        currentPooledObject = po;
    }
    void Free() override;
    // Taken from the pool and not yet returned.
    bool IsOut() const { return currentPooledObject != nullptr; }

protected:
    PositionDrivenPoolable() = default;
    PositionDrivenPoolable(const PositionDrivenPoolable&) = default;

    void ListenToPositions();
    // Back to the pool through the kept record; nothing when already back.
    void DespawnSelf();
    void OnDisable() override;
};

} // namespace Quabb
