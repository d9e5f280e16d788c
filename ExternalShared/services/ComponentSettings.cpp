/*
 * Reads the three store identifiers on the first call to Store and hands every caller the same
 * mutable object afterwards.
 */
#include "ExternalShared/services/ComponentSettings.h"

#include "Engine/platform/DeploymentSettings.h"

namespace Vexo {

ComponentSettings::StoreIds& ComponentSettings::Store() {
    static StoreIds ids{Engine::DeploymentSettings::Get("store.packageId"),
                        Engine::DeploymentSettings::Get("store.iosId"),
                        Engine::DeploymentSettings::Get("store.iosBundleId")};
    return ids;
}

} // namespace Vexo
