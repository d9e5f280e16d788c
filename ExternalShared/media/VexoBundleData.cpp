/*
 * Reaches the one stored version object through the storage manager and describes its fields to
 * the reflection module. Changes made on Instance() are what Save() writes.
 */
#include "ExternalShared/media/VexoBundleData.h"

#include "Engine/reflect/ModuleBuilder.h"
#include "ExternalShared/serialization/storage/StorageManager.h"

namespace Vexo {

std::shared_ptr<VexoBundleData> VexoBundleData::Instance() { return StorageManager::Data<VexoBundleData>(); }

bool VexoBundleData::Save() { return StorageManager::Save<VexoBundleData>(); }

void RegisterVexoBundleDataType(Engine::Reflect::ModuleBuilder& module) {
    // A new member needs its own Field line to be known here.
    module.Class<VexoBundleData>("VexoBundleData")
        .Field("OfflineBundleVersion", &VexoBundleData::OfflineBundleVersion)
        .Field("CurrentGameVersion", &VexoBundleData::CurrentGameVersion)
        .Field("CurrentBundleVersion", &VexoBundleData::CurrentBundleVersion);
}

} // namespace Vexo
