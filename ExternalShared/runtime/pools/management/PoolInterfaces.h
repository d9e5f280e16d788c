#pragma once

#include <memory>

namespace PoolManagement {
class PooledObjectBase;
}

// Returns a pooled object to its pool. `safe` tolerates a scene object that is already gone.
class IDespawn {
public:
    virtual ~IDespawn() = default;
    virtual void Despawn(bool safe) = 0;
};

// What a pooled scene object's component learns from its pool: it was taken (with the record
// that now holds it; keep that record to despawn through it) and it is being returned.
class IPoolEvents {
public:
    virtual ~IPoolEvents() = default;
    virtual void Reset(const std::shared_ptr<PoolManagement::PooledObjectBase>& po) = 0;
    virtual void Free() = 0;
};

// The owner of an index-sorted pool: the record at `index` was released.
class ISortable {
public:
    virtual ~ISortable() = default;
    virtual void Sort(int index) = 0;
};
