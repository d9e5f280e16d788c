#pragma once

#include <cstdint>

namespace Engine {

// Wall-clock time in 100-nanosecond ticks since 0001-01-01 00:00 UTC, the unit the stored
// save stamps and dates are computed in.
class IClock {
public:
    virtual ~IClock() = default;
    virtual std::int64_t UtcTicks() = 0;
};

class Clock {
public:
    // Ticks between 0001-01-01 and the Unix epoch.
    static constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL;
    static constexpr std::int64_t kTicksPerSecond = 10000000LL;

    // The current UTC time in ticks, from the test clock when one is set.
    static std::int64_t UtcNow();
    // nullptr restores the system clock. The clock must outlive its use.
    static void SetForTests(IClock* clock);
    // Process-wide, as the clock is the device's.
    static void ResetForTests();

    // The system clock's own reading, whatever is set for tests.
    static std::int64_t SystemUtcTicks();
};

// A clock that answers what it is told, for tests.
class ManualClock : public IClock {
public:
    explicit ManualClock(std::int64_t ticks = Clock::kUnixEpochTicks) : ticks_(ticks) {}
    std::int64_t UtcTicks() override { return ticks_; }
    void Set(std::int64_t ticks) { ticks_ = ticks; }
    void Advance(std::int64_t ticks) { ticks_ += ticks; }

private:
    std::int64_t ticks_;
};

} // namespace Engine
