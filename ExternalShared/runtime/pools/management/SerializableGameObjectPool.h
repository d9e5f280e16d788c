#pragma once

#include "Engine/core/Log.h"
#include "Engine/core/Quaternion.h"
#include "Engine/core/Vector3.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/Ref.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "ExternalShared/runtime/pools/management/PoolTemplate.h"
#include "ExternalShared/runtime/pools/management/PooledObjects.h"

#include <functional>
#include <memory>

namespace PoolManagement {

// A pool a component carries as a field, set up with a reference object and a precache size.
// Its records keep their receiver as an engine-object reference; the links back to the pool
// and to the receiver are rebuilt on the first Get. A copy (a cloned component) takes the
// settings only and starts without records.
template <class T> class SerializableGameObjectPoolTemplate : public PoolTemplate<T> {
public:
    using PrecacheAction = std::function<void(T&)>;

    int PrecacheSize = 0;
    Engine::Ref<Engine::SceneObject> ReferenceObject;

    SerializableGameObjectPoolTemplate() = default;
    SerializableGameObjectPoolTemplate(const SerializableGameObjectPoolTemplate& other)
        : PoolTemplate<T>(), PrecacheSize(other.PrecacheSize), ReferenceObject(other.ReferenceObject) {}
    SerializableGameObjectPoolTemplate& operator=(const SerializableGameObjectPoolTemplate&) = delete;

    // The record for a new clone; none in the base.
    virtual std::shared_ptr<T> OnCreateNew(Engine::SceneObject& clone) {
        (void)clone;
        return nullptr;
    }

    // Destroys the objects of the stored records, then makes PrecacheSize free, deactivated
    // clones (under `parent`, keeping their world placement, when given) and trims the list.
    void Precache(Engine::Transform* parent = nullptr, PrecacheAction onPreache = nullptr) {
        for (int i = 0; i < this->size; ++i) {
            std::shared_ptr<T>& record = this->array[i];
            if (!record) continue;
            Engine::DestroyNow(record->gameObject);
            record->FinalizeObject();
        }
        this->Clear();
        this->firstAvailableIndex = PoolTemplate<T>::DEFAULT_INDEX;
        const Engine::SceneObject* reference = ReferenceObject.Get();
        if (reference == nullptr && PrecacheSize > 0)
            Engine::Log::Error("Pool precache without a reference object");
        int made = 0;
        for (int n = 0; reference != nullptr && n < PrecacheSize; ++n) {
            Engine::SceneObject* clone = Engine::Instantiate(*reference);
            if (clone == nullptr) break;
            std::shared_ptr<T> record = OnCreateNew(*clone);
            if (!record) {
                Engine::DestroyNow(clone);
                break;
            }
            this->Add(record);
            record->Despawn(false);
            if (parent != nullptr) clone->GetTransform().SetParent(parent, true);
            record->OnPrecache();
            if (onPreache) onPreache(*record);
            ++made;
        }
        if (made > 0) this->firstAvailableIndex = 0;
        this->Trim();
    }

    // A free record (its object activated) or a new plain clone of the reference object.
    std::shared_ptr<T> Get() {
        if (!isInitialized) InitalizeElements();
        return this->Take(
            [this]() -> Engine::SceneObject* {
                const Engine::SceneObject* reference = ReferenceObject.Get();
                return reference ? Engine::Instantiate(*reference) : nullptr;
            },
            [this](Engine::SceneObject& clone) { return OnCreateNew(clone); });
    }

    // Get, place at the world position, then tell the receiver.
    std::shared_ptr<T> Spawn(const Engine::Vector3& position) {
        std::shared_ptr<T> record = Get();
        if (!record) return nullptr;
        record->gameObject->GetTransform().SetPosition(position);
        Announce(record);
        return record;
    }
    std::shared_ptr<T> Spawn(const Engine::Vector3& position, const Engine::Quaternion& rotation) {
        std::shared_ptr<T> record = Get();
        if (!record) return nullptr;
        Engine::Transform& transform = record->gameObject->GetTransform();
        transform.SetPosition(position);
        transform.SetLocalRotation(rotation);
        Announce(record);
        return record;
    }

    // Links every stored record back to this pool and to its receiver.
    void InitalizeElements() {
        for (int i = 0; i < this->size; ++i) {
            T& record = *this->array[i];
            record.SortInterface = this;
            record.PoolInterface = dynamic_cast<IPoolEvents*>(record.PoolInterfaceObject.Get());
        }
        isInitialized = true;
    }

    // Returns every record whose object is active in the hierarchy, last first.
    void DespawnAll(bool safe) {
        (void)safe;
        for (int i = this->size - 1; i >= 0; --i) {
            const Engine::SceneObject* object = this->array[i]->gameObject.Get();
            if (object != nullptr && object->ActiveInTree()) this->array[i]->Despawn(false);
        }
    }
    // Returns every record, last first.
    void ForceDespawnAll(bool safe) {
        (void)safe;
        for (int i = this->size - 1; i >= 0; --i)
            this->array[i]->Despawn(false);
    }

    bool IsInitialized() const { return isInitialized; }

private:
    static void Announce(const std::shared_ptr<T>& record) {
        if (IPoolEvents* receiver = record->PoolInterface.Get()) receiver->Reset(record);
    }

    bool isInitialized = false;
};

class SerializeableGameObjectPool : public SerializableGameObjectPoolTemplate<SerializablePooledGameObject> {
public:
    std::shared_ptr<SerializablePooledGameObject> OnCreateNew(Engine::SceneObject& clone) override {
        return std::make_shared<SerializablePooledGameObject>(clone, this, size);
    }
};

} // namespace PoolManagement
