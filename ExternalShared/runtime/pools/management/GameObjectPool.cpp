/*
 * Clones templates under their own name and fills a template's pool ahead of use by taking records
 * with Get and then returning them together.
 */
#include "ExternalShared/runtime/pools/management/GameObjectPool.h"

#include "Engine/objects/Lifetime.h"
#include "ExternalShared/runtime/pools/ListPools.h"

namespace PoolManagement {

Engine::SceneObject* CloneNamedLike(const Engine::SceneObject& source) {
    Engine::SceneObject* clone = Engine::Instantiate(source);
    if (clone != nullptr) clone->SetName(source.Name());
    return clone;
}

std::shared_ptr<PooledGameObject> SimpleGameObjectPool::OnCreateNew(Engine::SceneObject& clone) {
    return std::make_shared<PooledGameObject>(clone, this, size);
}

void SimpleGameObjectPool::Precache(const Engine::SceneObject& source, int amount) {
    using Scratch = Vexo::Helpers::BufferedListPool<PooledGameObject*>;
    BufferedList<PooledGameObject*>* taken = Scratch::Get();
    // The records are all taken before one is returned, since a returned record would be handed
    // out again by the next Get. With 2 free and an amount of 5, 2 are reused and 3 cloned.
    for (int i = 0; i < amount; ++i) {
        std::shared_ptr<PooledGameObject> record = Get(source);
        if (!record) break;
        taken->Add(record.get());
    }
    // The list owns the records, so the scratch pointers stay valid throughout.
    for (int i = 0; i < taken->Length; ++i)
        taken->Buffer[i]->Despawn(false);
    Scratch::Release(taken);
}

} // namespace PoolManagement
