#pragma once

#include <memory>

namespace Vexo {

class VexoBundle;

// The registry of content bundles. There is one, "internal" (shipped in the build), and every
// bundle id leads to it.
class AssetBundles {
public:
    static std::shared_ptr<VexoBundle> GetBundle(int id);
};

} // namespace Vexo
