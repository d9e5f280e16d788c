/*
 * Tells the time in ticks from a process-wide test clock or, without one, the system clock.
 */
#include "Engine/platform/Clock.h"

#include <chrono>

namespace Engine {

namespace {
IClock* testClock = nullptr;
}

std::int64_t Clock::SystemUtcTicks() {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    // One second is 1,000,000,000 ns, which divided by 100 adds 10,000,000 ticks.
    return kUnixEpochTicks + sinceEpoch / 100;
}

std::int64_t Clock::UtcNow() { return testClock != nullptr ? testClock->UtcTicks() : SystemUtcTicks(); }

void Clock::SetForTests(IClock* clock) { testClock = clock; }

void Clock::ResetForTests() { testClock = nullptr; }

} // namespace Engine
