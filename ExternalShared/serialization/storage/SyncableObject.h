#pragma once

#include "ExternalShared/serialization/storage/StorageHooks.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine::Reflect {
class ModuleBuilder;
}

// A stored object with a save stamp and a data version; every hook is empty so subclasses
// override only what they need. The storage calls OnUpgrade after loading or making one.
class SyncableObject : public IOnMerge,
                       public IOnInvalidate,
                       public IOnSave,
                       public IOnCreateNew,
                       public IOnReBuild {
public:
    std::string TimeStamp = "0";
    std::int32_t Version = 0;

    void OnReBuild() override {}
    void OnCreateNew() override {}
    void OnSave() override {}
    virtual void OnUpgrade() {}
    void OnInvalidate() override {}

    template <class T> std::vector<T> Merge(const std::vector<T>& a, const std::vector<T>& /*b*/) {
        return a;
    }
};

// Declares the storage's interfaces and SyncableObject (with its fields) in a module, so the
// serializers can see them; the framework's module registration calls it.
void RegisterStorageTypes(Engine::Reflect::ModuleBuilder& module);
