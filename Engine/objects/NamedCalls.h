#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Component;

// Methods of components called by name after a delay, once or repeating, on scaled time (a
// pause holds them). One table per host, ticked after Update. A call is kept by the
// component's id, so a destroyed component's calls just drop; deactivating its object or
// disabling it does not cancel them. The component answers through NamedMethods; a name it
// does not answer is logged and dropped.
class NamedCalls {
public:
    // `interval` < 0: once. A repeating call runs at most once a frame, so an interval of 0
    // or less than a frame never loops within one frame.
    void Add(const Component& component, std::string_view method, float delay, float interval);
    // An empty name cancels all of the component's calls.
    void Cancel(const Component& component, std::string_view method = {});
    bool IsPending(const Component& component, std::string_view method = {}) const;
    std::size_t Count() const { return calls_.size(); }

    // Counts `scaledDelta` off every call and runs the due ones, in the order they were added.
    void Tick(float scaledDelta);

private:
    struct Call {
        std::uint64_t component;
        std::string method;
        float remaining;
        float interval;
        std::uint64_t serial;
        bool cancelled = false;
    };
    std::vector<Call> calls_;
    std::vector<Call> added_; // added while a tick runs: from the next tick on
    std::uint64_t nextSerial_ = 1;
    bool ticking_ = false;
};

} // namespace Engine
