#include "ExternalShared/FrameworkModule.h"

#include "Engine/reflect/ModuleBuilder.h"
#include "Engine/reflect/Registry.h"
#include "ExternalShared/serialization/storage/SyncableObject.h"

namespace Vexo {

void RegisterFrameworkModule() {
    Engine::Reflect::Registry::RegisterModule(kFrameworkModuleName, [](Engine::Reflect::ModuleBuilder& module) {
        RegisterStorageTypes(module);
    });
}

} // namespace Vexo
