#pragma once

#include "Engine/objects/SceneObject.h"
#include "ExternalShared/runtime/pools/management/PoolTemplate.h"
#include "ExternalShared/runtime/pools/management/PooledObjects.h"

#include <memory>

namespace PoolManagement {

// A clone of `source` named exactly like it (no clone suffix), at the root of the active
// scene; none when it cannot be copied.
Engine::SceneObject* CloneNamedLike(const Engine::SceneObject& source);

// A pool of scene objects cloned from a template. It never shrinks and has no upper bound;
// the record released last is the next one handed out.
template <class T> class GameObjectPool : public PoolTemplate<T> {
public:
    // The record for a newly cloned object; its index is the list's current size.
    virtual std::shared_ptr<T> OnCreateNew(Engine::SceneObject& clone) = 0;

    // A free record (its object activated), else a new clone of `source`; none when the
    // clone cannot be made. `source` is only read on the new-record path.
    std::shared_ptr<T> Get(const Engine::SceneObject& source) {
        return this->Take([&source] { return CloneNamedLike(source); },
                          [this](Engine::SceneObject& clone) { return OnCreateNew(clone); });
    }
};

// The facade's pool: one per template.
class SimpleGameObjectPool : public GameObjectPool<PooledGameObject> {
public:
    std::shared_ptr<PooledGameObject> OnCreateNew(Engine::SceneObject& clone) override;

    // Makes sure at least `amount` free records stand beyond those in use, reusing free ones
    // before cloning; the records are deactivated.
    void Precache(const Engine::SceneObject& source, int amount);
};

} // namespace PoolManagement
