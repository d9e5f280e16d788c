/*
 * Hands out scene objects made from templates, either as plain clones or as pooled objects that
 * are reused after their return. A call by name first resolves the name through a cache and goes
 * on with the template form, where a missing template yields nothing. Pooled calls find the pool
 * under the template's id, take a record, place its object and tell its receiver. The template
 * cache and the pools share one static state, and clearing the pools leaves the templates cached.
 */
#include "ExternalShared/runtime/pools/management/ObjectPool.h"

#include "Engine/core/Log.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/Ref.h"
#include "Engine/objects/Templates.h"
#include "ExternalShared/runtime/FrameworkStatics.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

namespace PoolManagement {

namespace {

// Being transparent, together with std::equal_to<>, it lets the cache be searched with a
// string_view without building a std::string.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

struct FacadeState {
    // By the exact name asked for; a null entry remembers a name that found nothing.
    std::unordered_map<std::string, Engine::Ref<Engine::SceneObject>, NameHash, std::equal_to<>>
        cachedGameObjects;
    // By the template's identity.
    std::unordered_map<std::uint64_t, std::unique_ptr<SimpleGameObjectPool>> pooledObjects;
};

FacadeState& State() { return FrameworkStatics::StateOf<ObjectPool, FacadeState>(); }

SimpleGameObjectPool& PoolFor(const Engine::SceneObject& source) {
    // A new id gets an empty slot here, filled on the next line. The pool itself lives on the
    // heap, so its address holds while the map grows; records keep that address as their
    // SortInterface.
    std::unique_ptr<SimpleGameObjectPool>& pool = State().pooledObjects[source.Id()];
    if (!pool) pool = std::make_unique<SimpleGameObjectPool>();
    return *pool;
}

Engine::SceneObject* Named(Engine::SceneObject* clone, std::string_view name) {
    if (clone != nullptr) clone->SetName(std::string(name));
    return clone;
}

} // namespace

// The identity rotation, for the overloads that take a position only. A spawned object thus drops
// the rotation of its last use and lines up with its parent.
const Engine::Quaternion ObjectPool::baseQuaternion{0.0f, 0.0f, 0.0f, 1.0f};

Engine::SceneObject* ObjectPool::GetGameObject(std::string_view name) {
    auto& cache = State().cachedGameObjects;
    // A hit ends here even when the entry is null, so a name that found nothing is neither
    // searched for nor logged again.
    if (auto found = cache.find(name); found != cache.end()) return found->second.Get();
    Engine::SceneObject* loaded = Engine::Templates::Find(name);
    if (loaded == nullptr) Engine::Log::Error("Pool template not found: " + std::string(name));
    cache.emplace(std::string(name), Engine::Ref<Engine::SceneObject>(loaded));
    return loaded;
}

Engine::SceneObject* ObjectPool::Instantiate(std::string_view name) {
    // The inner call names the clone after its template; the requested name then replaces that,
    // since the two can differ.
    return Named(Instantiate(GetGameObject(name)), name);
}

Engine::SceneObject* ObjectPool::Instantiate(const Engine::SceneObject* source) {
    return source ? CloneNamedLike(*source) : nullptr;
}

Engine::SceneObject* ObjectPool::Instantiate(std::string_view name, const Engine::Vector3& position) {
    return Named(Instantiate(GetGameObject(name), position, baseQuaternion), name);
}

Engine::SceneObject* ObjectPool::Instantiate(std::string_view name, const Engine::Vector3& position,
                                             const Engine::Quaternion& rotation) {
    return Named(Instantiate(GetGameObject(name), position, rotation), name);
}

Engine::SceneObject* ObjectPool::Instantiate(const Engine::SceneObject* source,
                                             const Engine::Vector3& position) {
    return Instantiate(source, position, baseQuaternion);
}

Engine::SceneObject* ObjectPool::Instantiate(const Engine::SceneObject* source,
                                             const Engine::Vector3& position,
                                             const Engine::Quaternion& rotation) {
    if (source == nullptr) return nullptr;
    // CloneNamedLike takes no placement, so this form clones through the engine and puts the
    // template's name on itself.
    return Named(Engine::Instantiate(*source, position, rotation), source->Name());
}

void ObjectPool::Precache(std::string_view name, int amount) { Precache(GetGameObject(name), amount); }

void ObjectPool::Precache(const Engine::SceneObject* source, int amount) {
    if (source != nullptr) PoolFor(*source).Precache(*source, amount);
}

std::shared_ptr<PooledGameObject> ObjectPool::GetPooledGameObject(const Engine::SceneObject* source) {
    return source ? PoolFor(*source).Get(*source) : nullptr;
}

Engine::SceneObject* ObjectPool::Place(const Engine::SceneObject* source, Engine::Transform* parent,
                                       const Engine::Vector3& position, const Engine::Quaternion& rotation,
                                       bool keepWorld) {
    std::shared_ptr<PooledGameObject> record = GetPooledGameObject(source);
    if (!record) return nullptr;
    // Take replaces a record whose object was destroyed, so the pointer is used unchecked. A
    // reused object is already activated at this point and is moved afterwards.
    Engine::SceneObject* object = record->gameObject.Get();
    Engine::Transform& transform = object->GetTransform();
    transform.SetParent(parent, keepWorld);
    // Set after the parent, because re-parenting without keepWorld keeps the local placement. Set
    // first, a position of (1, 0, 0) would end at (11, 0, 0) under an unrotated, unscaled parent
    // at (10, 0, 0).
    transform.SetPosition(position);
    transform.SetLocalRotation(rotation);
    // Told last, so Reset sees the object in its final place.
    if (IPoolEvents* receiver = record->PoolInterface.Get()) receiver->Reset(record);
    return object;
}

Engine::SceneObject* ObjectPool::Spawn(const Engine::SceneObject* source, Engine::Transform* parent,
                                       const Engine::Vector3& position, const Engine::Quaternion& rotation) {
    return Place(source, parent, position, rotation, false);
}

Engine::SceneObject* ObjectPool::Spawn(std::string_view name, const Engine::Vector3& position) {
    return Spawn(GetGameObject(name), nullptr, position, baseQuaternion);
}

Engine::SceneObject* ObjectPool::Spawn(std::string_view name, Engine::Transform* parent,
                                       const Engine::Vector3& position) {
    return Spawn(GetGameObject(name), parent, position, baseQuaternion);
}

Engine::SceneObject* ObjectPool::Spawn(std::string_view name, Engine::Transform* parent,
                                       const Engine::Vector3& position, const Engine::Quaternion& rotation) {
    return Spawn(GetGameObject(name), parent, position, rotation);
}

Engine::SceneObject* ObjectPool::SpawnUI(const Engine::SceneObject* source, Engine::Transform* parent,
                                         const Engine::Vector3& position,
                                         const Engine::Quaternion& rotation) {
    return Place(source, parent, position, rotation, true);
}

Engine::SceneObject* ObjectPool::SpawnUI(std::string_view name, Engine::Transform* parent,
                                         const Engine::Vector3& position,
                                         const Engine::Quaternion& rotation) {
    return SpawnUI(GetGameObject(name), parent, position, rotation);
}

void ObjectPool::ClearCache() {
    // Objects still out lose their link to the pool: a later Despawn through their record no
    // longer deactivates them, and the next Get makes a new clone.
    for (auto& [id, pool] : State().pooledObjects)
        pool->ClearCache();
}

SimpleGameObjectPool* ObjectPool::PoolOf(const Engine::SceneObject* source) {
    if (source == nullptr) return nullptr;
    auto& pools = State().pooledObjects;
    // Looked up with find, since operator[] would add an empty entry and change PoolCount.
    auto found = pools.find(source->Id());
    return found == pools.end() ? nullptr : found->second.get();
}

std::size_t ObjectPool::PoolCount() { return State().pooledObjects.size(); }

// Names that found no template count too, as they hold a null entry.
std::size_t ObjectPool::CachedTemplateCount() { return State().cachedGameObjects.size(); }

} // namespace PoolManagement
