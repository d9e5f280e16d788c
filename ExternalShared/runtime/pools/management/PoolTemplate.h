#pragma once

#include "Engine/core/Log.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/SceneObject.h"
#include "ExternalShared/collections/ListTemplate.h"
#include "ExternalShared/runtime/pools/management/PoolInterfaces.h"

#include <memory>
#include <string>

namespace PoolManagement {

// An index-sorted pool: records in use stand at [0, firstAvailableIndex), free ones behind
// them, and every record's Index is its position. Taking and releasing are one swap each.
// Records are shared so a component may keep the one that spawned it; the pool finalizes every
// record it lets go of, so such a leftover never reaches back into the pool.
template <class T>
class PoolTemplate : public Vexo::DataStructures::ListTemplate<std::shared_ptr<T>>, public ISortable {
public:
    static constexpr int DEFAULT_INDEX = -1;

    PoolTemplate() = default;
    PoolTemplate(const PoolTemplate&) = delete;
    PoolTemplate& operator=(const PoolTemplate&) = delete;
    ~PoolTemplate() override { FinalizeRecords(); }

    // The record at `index` was released: it becomes the first free one.
    void Sort(int index) override {
        int f = firstAvailableIndex;
        if (f == DEFAULT_INDEX) {
            f = this->size;
        } else if (f < 1) {
            return;
        }
        if (index != f - 1) Swap(index, f - 1);
        firstAvailableIndex = f - 1;
    }

    // Bounded by the records held, so no empty slot is ever swapped in.
    void Swap(int first, int second) {
        if (first < 0 || second < 0 || first >= this->size || second >= this->size) {
            Engine::Log::Error("Invalid swappig index: first: " + std::to_string(first) + " second: " +
                               std::to_string(second) + " length: " + std::to_string(this->size));
            return;
        }
        std::swap(this->array[first], this->array[second]);
        this->array[first]->Index = first;
        this->array[second]->Index = second;
    }

    // Forgets every record (finalized first); the capacity stays.
    void ClearCache() {
        FinalizeRecords();
        firstAvailableIndex = DEFAULT_INDEX;
        this->Clear();
    }

    int FirstAvailableIndex() const { return firstAvailableIndex; }
    // The record at a list position (checked against the capacity).
    const std::shared_ptr<T>& RecordAt(int index) const { return this->array.At(index); }

protected:
    void FinalizeRecords() {
        for (int i = 0; i < this->size; ++i) {
            if (this->array[i]) this->array[i]->FinalizeObject();
        }
    }

    // Takes a free record, or makes one with `create(clone)` around `clone()`. A free record
    // whose scene object was destroyed elsewhere is replaced in its slot, never reactivated.
    // None when the clone cannot be made.
    template <class Clone, class Create> std::shared_ptr<T> Take(Clone clone, Create create) {
        const int i = firstAvailableIndex;
        if (i >= 0 && i < this->size) {
            std::shared_ptr<T>& record = this->array[i];
            if (record->gameObject.Get() != nullptr) {
                record->OnReuse();
                firstAvailableIndex = i + 1;
                return record;
            }
            std::shared_ptr<T> fresh = MakeRecord(clone, create);
            if (!fresh) return nullptr;
            record->FinalizeObject();
            fresh->Index = i;
            record = fresh;
            firstAvailableIndex = i + 1;
            return fresh;
        }
        std::shared_ptr<T> fresh = MakeRecord(clone, create);
        if (!fresh) return nullptr;
        this->Add(fresh);
        firstAvailableIndex = DEFAULT_INDEX;
        return fresh;
    }

    int firstAvailableIndex = DEFAULT_INDEX;

private:
    template <class Clone, class Create> std::shared_ptr<T> MakeRecord(Clone& clone, Create& create) {
        Engine::SceneObject* copy = clone();
        if (copy == nullptr) return nullptr;
        std::shared_ptr<T> fresh = create(*copy);
        if (!fresh) {
            Engine::DestroyNow(copy);
            return nullptr;
        }
        // In use at once; the clone is as active as its source.
        fresh->Activate();
        return fresh;
    }
};

} // namespace PoolManagement
