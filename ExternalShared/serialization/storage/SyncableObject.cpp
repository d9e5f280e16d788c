/*
 * Describes the storage's hook interfaces and SyncableObject to the reflection module, which is
 * where type tests and field access by name get their information.
 */
#include "ExternalShared/serialization/storage/SyncableObject.h"

#include "Engine/reflect/ModuleBuilder.h"

void RegisterStorageTypes(Engine::Reflect::ModuleBuilder& module) {
    module.Interface<ITarvoJsonSerializable>("ITarvoJsonSerializable");
    module.Interface<ISyncableObject>("ISyncableObject");
    module.Interface<IOnCreateNew>("IOnCreateNew");
    module.Interface<IOnReBuild>("IOnReBuild");
    module.Interface<IOnLoaded>("IOnLoaded");
    module.Interface<IOnSave>("IOnSave");
    module.Interface<IOnInvalidate>("IOnInvalidate");
    module.Interface<IOnMerge>("IOnMerge");
    // The interfaces listed here mirror the base classes in the header, and IOnLoaded is absent
    // because SyncableObject does not derive from it.
    module.Class<SyncableObject>("SyncableObject")
        .Implements<IOnMerge>()
        .Implements<IOnInvalidate>()
        .Implements<IOnSave>()
        .Implements<IOnCreateNew>()
        .Implements<IOnReBuild>()
        .Field("TimeStamp", &SyncableObject::TimeStamp)
        .Field("Version", &SyncableObject::Version);
}
