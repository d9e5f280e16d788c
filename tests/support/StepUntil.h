#pragma once

#include "Engine/loop/Host.h"

#include <chrono>
#include <functional>
#include <thread>

namespace TestSupport {

// Steps frames of `delta` with a millisecond of real time between them, so a worker thread
// (web requests, a loopback server) can make progress, until `done` holds. False when it
// still does not after `limitSeconds` of real time.
inline bool StepUntil(Engine::Host& host, const std::function<bool()>& done, float delta = 0.016f,
                      int limitSeconds = 10) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        host.Step(delta);
    }
    return true;
}

} // namespace TestSupport
