#include "Scripts/platforms/PositionDrivenPoolable.h"

#include "ExternalShared/runtime/pools/management/PooledObjects.h"
#include "Scripts/events/EventQueue.h"

namespace Quabb {

void PositionDrivenPoolable::Free() {
    EventQueue::OnPlayerPositionChangedListeners().Remove(this);
    currentPooledObject.reset();
}

void PositionDrivenPoolable::ListenToPositions() { EventQueue::OnPlayerPositionChangedListeners().Add(this); }

void PositionDrivenPoolable::DespawnSelf() {
    // Dropped before the return, so a call from inside the return finds nothing to do.
    const std::shared_ptr<PoolManagement::PooledObjectBase> record = std::move(currentPooledObject);
    EventQueue::OnPlayerPositionChangedListeners().Remove(this);
    if (record) record->Despawn(false);
}

void PositionDrivenPoolable::OnDisable() {
    EventQueue::OnPlayerPositionChangedListeners().Remove(this);
    BaseBehaviour::OnDisable();
}

} // namespace Quabb
