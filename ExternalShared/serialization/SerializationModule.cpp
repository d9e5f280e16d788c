/*
 * Hands StorageManager::Init to the framework's start-up list, at the Storage place and in the
 * AfterFirstScene wave, under the name "StorageManager.Init".
 */
#include "ExternalShared/serialization/SerializationModule.h"

#include "ExternalShared/runtime/startup/FrameworkStartup.h"
#include "ExternalShared/serialization/storage/StorageManager.h"

namespace Vexo {

void RegisterSerializationModule() {
    AddFrameworkStartupMethod(FrameworkStartupPlace::Storage, {Engine::StartupWave::AfterFirstScene,
                                                               "StorageManager.Init", &StorageManager::Init});
}

} // namespace Vexo
