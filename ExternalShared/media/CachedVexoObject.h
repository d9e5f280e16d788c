#pragma once

#include <memory>
#include <typeindex>

namespace Vexo {

// The one cache record of a bundle asset under its key, kept for the whole process.
class CachedVexoObject {
public:
    // The loaded asset and the type it was loaded as (void while none).
    std::shared_ptr<void> Object;
    std::type_index ObjectType{typeid(void)};
    bool isLoaded = false;
    bool isLoading = false;

    template <class T>
    std::shared_ptr<T> As() const {
        return ObjectType == typeid(T) ? std::static_pointer_cast<T>(Object) : nullptr;
    }
};

} // namespace Vexo
