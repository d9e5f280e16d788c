#pragma once

#include <cstdint>

namespace Debugging {

// Elapsed time in ticks of 100 ns, started and stopped any number of times; time adds up
// until a reset. Tests may set the clock it reads.
class Stopwatch {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10000;
    using ClockReader = std::int64_t (*)();

    void Start();
    void Stop();
    void Reset();
    void Restart();
    bool IsRunning() const { return running_; }
    std::int64_t ElapsedTicks() const;
    double ElapsedMilliseconds() const;

    // nullptr: the steady clock.
    static void SetClockForTests(ClockReader reader);
    static std::int64_t Now();

private:
    std::int64_t elapsed_ = 0;
    std::int64_t startedAt_ = 0;
    bool running_ = false;
};

} // namespace Debugging
