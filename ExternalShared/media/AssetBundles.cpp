#include "ExternalShared/media/AssetBundles.h"

#include "ExternalShared/media/VexoBundle.h"

namespace Vexo {

namespace {
std::shared_ptr<VexoBundle>& Internal() {
    static std::shared_ptr<VexoBundle> bundle;
    return bundle;
}
} // namespace

std::shared_ptr<VexoBundle> AssetBundles::GetBundle(int /*id*/) {
    std::shared_ptr<VexoBundle>& bundle = Internal();
    if (!bundle) bundle = std::make_shared<VexoBundle>(VexoBundle::DEFAULT_BUNDLE_NAME, true);
    return bundle;
}

void AssetBundles::ResetForTests() { Internal().reset(); }

} // namespace Vexo
