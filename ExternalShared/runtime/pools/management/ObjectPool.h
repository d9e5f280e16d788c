#pragma once

#include "Engine/core/Quaternion.h"
#include "Engine/core/Vector3.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "ExternalShared/runtime/pools/management/GameObjectPool.h"

#include <cstddef>
#include <memory>
#include <string_view>

namespace PoolManagement {

// Pooled scene objects by template. Templates are loaded from the registered templates by
// resource name and cached for the whole run (a name that finds none is logged once and yields
// none from then on); each template gets its own pool, keyed by the template itself, so two
// templates that share an object name never share a pool. Every form answers none for a
// missing template. Main thread only.
class ObjectPool {
public:
    static const Engine::Quaternion baseQuaternion;

    // The template cached under `name`, loading (and caching) it on a miss.
    static Engine::SceneObject* GetGameObject(std::string_view name);

    // Plain clones, not pooled: named `name`, or exactly like the template.
    static Engine::SceneObject* Instantiate(std::string_view name);
    static Engine::SceneObject* Instantiate(const Engine::SceneObject* source);
    static Engine::SceneObject* Instantiate(std::string_view name, const Engine::Vector3& position);
    static Engine::SceneObject* Instantiate(std::string_view name, const Engine::Vector3& position,
                                            const Engine::Quaternion& rotation);
    static Engine::SceneObject* Instantiate(const Engine::SceneObject* source,
                                            const Engine::Vector3& position);
    static Engine::SceneObject* Instantiate(const Engine::SceneObject* source,
                                            const Engine::Vector3& position,
                                            const Engine::Quaternion& rotation);
    template <class T, class Source, class... Placement>
    static T* Instantiate(const Source& source, const Engine::Vector3& position,
                          const Placement&... rotation) {
        return FirstOf<T>(Instantiate(source, position, rotation...));
    }

    static void Precache(std::string_view name, int amount);
    static void Precache(const Engine::SceneObject* source, int amount);
    // The template's pool (made on first use) hands out a record.
    static std::shared_ptr<PooledGameObject> GetPooledGameObject(const Engine::SceneObject* source);

    // Takes a pooled object, puts it under `parent` (the scene root for none) keeping its local
    // placement, sets its world position and local rotation, then tells its receiver. Local
    // scale is never touched.
    static Engine::SceneObject* Spawn(const Engine::SceneObject* source, Engine::Transform* parent,
                                      const Engine::Vector3& position, const Engine::Quaternion& rotation);
    static Engine::SceneObject* Spawn(std::string_view name, const Engine::Vector3& position);
    static Engine::SceneObject* Spawn(std::string_view name, Engine::Transform* parent,
                                      const Engine::Vector3& position);
    static Engine::SceneObject* Spawn(std::string_view name, Engine::Transform* parent,
                                      const Engine::Vector3& position, const Engine::Quaternion& rotation);
    // The same for interface elements, re-parented keeping their world placement.
    static Engine::SceneObject* SpawnUI(const Engine::SceneObject* source, Engine::Transform* parent,
                                        const Engine::Vector3& position, const Engine::Quaternion& rotation);
    static Engine::SceneObject* SpawnUI(std::string_view name, Engine::Transform* parent,
                                        const Engine::Vector3& position, const Engine::Quaternion& rotation);
    // The spawned object's first component of type T.
    template <class T, class... Args> static T* Spawn(const Args&... args) {
        return FirstOf<T>(Spawn(args...));
    }
    template <class T, class... Args> static T* SpawnUI(const Args&... args) {
        return FirstOf<T>(SpawnUI(args...));
    }

    // Empties every pool (records finalized). Pools stay registered, templates stay cached, and
    // the pooled objects are neither destroyed nor deactivated.
    static void ClearCache();

    // The template's pool, or none when it has none yet.
    static SimpleGameObjectPool* PoolOf(const Engine::SceneObject* source);
    static std::size_t PoolCount();
    static std::size_t CachedTemplateCount();

private:
    template <class T> static T* FirstOf(Engine::SceneObject* object) {
        return object ? object->GetComponent<T>() : nullptr;
    }
    // The core spawn; `keepWorld` for interface elements.
    static Engine::SceneObject* Place(const Engine::SceneObject* source, Engine::Transform* parent,
                                      const Engine::Vector3& position, const Engine::Quaternion& rotation,
                                      bool keepWorld);
};

} // namespace PoolManagement
