#pragma once

#include <functional>
#include <string>

// A data singleton the scene-change driver loads ahead of the next scene, showing its Name as
// the progress label.
class IPreloadSingleton {
public:
    using Callback = std::function<void()>;

    virtual ~IPreloadSingleton() = default;
    virtual void Preload() = 0;
    // Calls `onfinish` when the data is ready; an empty callback is a null-reference failure.
    virtual void AsyncPreload(Callback onfinish) = 0;
    virtual std::string Name() = 0;
};
