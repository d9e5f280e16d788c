#include "Engine/platform/NetworkReachability.h"

#include <atomic>

namespace Engine {

namespace {
// -1: what the device reports; otherwise the value set for tests. Read by the web worker too.
std::atomic<int> forced{-1};
} // namespace

Reachability NetworkReachability::Current() {
    const int value = forced.load();
    return value < 0 ? Reachability::ViaLocalAreaNetwork : static_cast<Reachability>(value);
}

void NetworkReachability::SetForTests(std::optional<Reachability> value) {
    forced.store(value ? static_cast<int>(*value) : -1);
}

} // namespace Engine
