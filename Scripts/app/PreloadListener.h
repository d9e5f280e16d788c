#pragma once

#include "ExternalShared/runtime/behaviours/BaseBehaviour.h"
#include "ExternalShared/runtime/loading/IPreload.h"

namespace Quabb {

// A preloadable component with nothing to load.
class PreloadListener : public BaseBehaviour, public IPreload {
public:
    void Preload() override {}
    void AsyncPreload(Callback onfinish) override { onfinish(); }
    std::string Name() override { return {}; }
};

} // namespace Quabb
