#pragma once

#include "Engine/objects/Object.h"
#include "Engine/objects/Ref.h"

#include <type_traits>
#include <unordered_map>

namespace Engine {

// Source object -> its copy, for every object and component of a cloned tree. Given to
// `Component::RemapReferences` so copied references can point into the copy.
class CloneMap {
public:
    void Add(const Object* source, Object* copy) { map_[source] = copy; }

    // The copy of `source`, or nullptr when it is not part of the cloned tree.
    Object* Find(const Object* source) const {
        auto it = map_.find(source);
        return it == map_.end() ? nullptr : it->second;
    }

    // The copy when `source` lies in the cloned tree, else `source` unchanged.
    template <class T>
    T* Remap(T* source) const {
        if (source == nullptr) return nullptr;
        const Object* key;
        if constexpr (std::is_base_of_v<Object, T>) {
            key = source;
        } else {
            key = dynamic_cast<const Object*>(source);
        }
        Object* copy = Find(key);
        if (copy == nullptr) return source;
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(copy);
        } else {
            return dynamic_cast<T*>(copy);
        }
    }

    template <class T>
    Ref<T> Remap(const Ref<T>& source) const {
        return Ref<T>(Remap(source.Get()));
    }

    std::size_t Size() const { return map_.size(); }

private:
    std::unordered_map<const Object*, Object*> map_;
};

} // namespace Engine
