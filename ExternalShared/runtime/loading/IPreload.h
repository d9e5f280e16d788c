#pragma once

#include "ExternalShared/runtime/behaviours/Attributes.h"

#include <functional>
#include <string>

// A component that must finish an asynchronous preparation before its scene is activated.
// AsyncPreload calls `onfinish` exactly once when done, possibly before it returns. The driver
// never calls the synchronous Preload.
class IPreload {
public:
    using Callback = std::function<void()>;

    virtual ~IPreload() = default;
    virtual void Preload() = 0;
    virtual void AsyncPreload(Callback onfinish) = 0;
    virtual std::string Name() = 0;
};

// Editor marker of preloadable classes; the driver takes components in the order found.
struct PreloadAttribute : StrippableAttribute {
    int Order = 0;
};
