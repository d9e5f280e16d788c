#pragma once

#include "Engine/objects/Ref.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "ExternalShared/runtime/pools/management/PoolInterfaces.h"

namespace PoolManagement {

// One pooled scene object's record, owned by its pool's list; `Index` is its list position.
class PooledObjectBase : public IDespawn {
public:
    int Index = 0;

protected:
    PooledObjectBase() = default;
    explicit PooledObjectBase(int index) : Index(index) {}
};

// A record that tells its object's event receiver and its pool when it is returned.
// `FinalizeObject` cuts both links (and the scene object), so a record the pool has forgotten
// can still be despawned through by a component that kept it, without touching the pool.
class SortablePooledObjectBase : public PooledObjectBase {
public:
    // A receiver that is an engine object reads as none once destroyed.
    Engine::Ref<IPoolEvents> PoolInterface;
    ISortable* SortInterface = nullptr;

    // In use: Free on the receiver, the pool re-sorts, then OnDespawn. Free: nothing.
    void Despawn(bool safe) override;
    virtual void OnDespawn(bool safe) { (void)safe; }
    virtual void OnFinalizeObject() {}
    virtual void OnReuse() { InUse = true; }
    virtual void OnPrecache() {}

    void FinalizeObject();
    void Activate() { InUse = true; }
    bool IsInUse() const { return InUse; }

protected:
    explicit SortablePooledObjectBase(int index) : PooledObjectBase(index) {}

private:
    bool InUse = false;
};

// The record of the facade's pools.
class PooledGameObject : public SortablePooledObjectBase {
public:
    Engine::Ref<Engine::SceneObject> gameObject;

    PooledGameObject(Engine::SceneObject& o, ISortable* sortInterface, int i);

    // Also activates the scene object.
    void OnReuse() override;
    // Deactivates the scene object unless it is gone.
    void OnDespawn(bool safe) override;
    void OnPrecache() override;
    void OnFinalizeObject() override;
};

// A record that also keeps its receiver as a plain engine-object reference.
class SerializablePooledObjectBase : public SortablePooledObjectBase {
public:
    Engine::Ref<Engine::Object> PoolInterfaceObject;

protected:
    explicit SerializablePooledObjectBase(int index) : SortablePooledObjectBase(index) {}
};

class SerializablePooledGameObject : public SerializablePooledObjectBase {
public:
    Engine::Ref<Engine::SceneObject> gameObject;
    Engine::Ref<Engine::Transform> transform;

    SerializablePooledGameObject(Engine::SceneObject& o, ISortable* sortInterface, int i);

    void OnReuse() override;
    void OnDespawn(bool safe) override;
    void OnPrecache() override;
    void OnFinalizeObject() override;
};

// The same with the object's first component of type T at hand.
template <class T> class SerializablePooledGameObjectWithScript : public SerializablePooledGameObject {
public:
    Engine::Ref<T> Script;

    SerializablePooledGameObjectWithScript(Engine::SceneObject& o, ISortable* sortInterface, int i)
        : SerializablePooledGameObject(o, sortInterface, i), Script(o.GetComponent<T>()) {}

    void OnFinalizeObject() override {
        SerializablePooledGameObject::OnFinalizeObject();
        Script.Reset();
    }
};

} // namespace PoolManagement
