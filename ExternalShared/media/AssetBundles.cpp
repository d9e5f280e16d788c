/*
 * Hands out one shared bundle for every id, creating it on the first request and storing it in the
 * framework's per-class state, where later calls find it.
 */
#include "ExternalShared/media/AssetBundles.h"

#include "ExternalShared/media/VexoBundle.h"
#include "ExternalShared/runtime/FrameworkStatics.h"

namespace Vexo {

namespace {
std::shared_ptr<VexoBundle>& Internal() {
    return FrameworkStatics::StateOf<AssetBundles, std::shared_ptr<VexoBundle>>();
}
} // namespace

std::shared_ptr<VexoBundle> AssetBundles::GetBundle(int /*id*/) {
    std::shared_ptr<VexoBundle>& bundle = Internal();
    if (!bundle) bundle = std::make_shared<VexoBundle>(VexoBundle::DEFAULT_BUNDLE_NAME, true);
    return bundle;
}

} // namespace Vexo
