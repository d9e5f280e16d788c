#pragma once

#include <memory>

namespace Vexo {

class IDownloadDependency {
public:
    virtual ~IDownloadDependency() = default;
    virtual bool Met() = 0;
};

// Hook through which the game says whether a download may start.
class DownloadDependency {
public:
    static inline std::shared_ptr<IDownloadDependency> InterfaceInstance;

    // The registered instance's answer; false when none is registered.
    static bool Met() { return InterfaceInstance && InterfaceInstance->Met(); }
};

} // namespace Vexo
