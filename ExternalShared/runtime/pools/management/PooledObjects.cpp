/*
 * Carries a pooled object through its cycle: reuse activates it, despawn tells its receiver, lets
 * the pool re-sort and deactivates it, and finalizing cuts the record's links. The scene object is
 * held by a reference that can turn null, in which case the activation helpers do nothing.
 */
#include "ExternalShared/runtime/pools/management/PooledObjects.h"

namespace PoolManagement {

namespace {

void Deactivate(const Engine::Ref<Engine::SceneObject>& object) {
    if (Engine::SceneObject* live = object.Get()) live->SetActive(false);
}

void Reactivate(const Engine::Ref<Engine::SceneObject>& object) {
    if (Engine::SceneObject* live = object.Get()) live->SetActive(true);
}

} // namespace

void SortablePooledObjectBase::Despawn(bool safe) {
    if (!InUse) return;
    // Cleared first, so a receiver that despawns again from Free re-sorts nothing twice.
    InUse = false;
    if (IPoolEvents* receiver = PoolInterface.Get()) receiver->Free();
    // Index is read after Free, since a receiver that despawns other records there can move this
    // one. With five records all in use, releasing Index 1 swaps it with slot 4, which becomes the
    // first free index.
    if (SortInterface != nullptr) SortInterface->Sort(Index);
    OnDespawn(safe);
}

void SortablePooledObjectBase::FinalizeObject() {
    PoolInterface.Reset();
    SortInterface = nullptr;
    OnFinalizeObject();
}

PooledGameObject::PooledGameObject(Engine::SceneObject& o, ISortable* sortInterface, int i)
    : SortablePooledObjectBase(i), gameObject(o) {
    PoolInterface = o.GetComponent<IPoolEvents>();
    SortInterface = sortInterface;
}

void PooledGameObject::OnReuse() {
    SortablePooledObjectBase::OnReuse();
    Reactivate(gameObject);
}

void PooledGameObject::OnDespawn(bool safe) {
    (void)safe;
    Deactivate(gameObject);
}

void PooledGameObject::OnPrecache() { Deactivate(gameObject); }

void PooledGameObject::OnFinalizeObject() { gameObject.Reset(); }

SerializablePooledGameObject::SerializablePooledGameObject(Engine::SceneObject& o, ISortable* sortInterface,
                                                           int i)
    : SerializablePooledObjectBase(i), gameObject(o), transform(o.GetTransform()) {
    IPoolEvents* receiver = o.GetComponent<IPoolEvents>();
    PoolInterface = receiver;
    // Casts across from the interface to the engine object that implements it, giving null when
    // there is none. InitalizeElements casts it back to restore PoolInterface.
    PoolInterfaceObject = dynamic_cast<Engine::Object*>(receiver);
    SortInterface = sortInterface;
}

void SerializablePooledGameObject::OnReuse() {
    SerializablePooledObjectBase::OnReuse();
    Reactivate(gameObject);
}

void SerializablePooledGameObject::OnDespawn(bool safe) {
    (void)safe;
    Deactivate(gameObject);
}

void SerializablePooledGameObject::OnPrecache() { Deactivate(gameObject); }

void SerializablePooledGameObject::OnFinalizeObject() {
    SerializablePooledObjectBase::OnFinalizeObject();
    gameObject.Reset();
    transform.Reset();
}

} // namespace PoolManagement
