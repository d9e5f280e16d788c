/*
 * Adds up spans of time: Start notes the clock, Stop adds the difference, and reading a running
 * watch includes its open span. Every clock read goes through Now, so a test clock replaces all of
 * them.
 */
#include "ExternalShared/services/debug/Stopwatch.h"

#include <chrono>

namespace Debugging {

namespace {
Stopwatch::ClockReader g_reader = nullptr;
}

void Stopwatch::SetClockForTests(ClockReader reader) { g_reader = reader; }

std::int64_t Stopwatch::Now() {
    if (g_reader != nullptr) return g_reader();
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // Whole ticks only: 1,250 ns become 12.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
}

void Stopwatch::Start() {
    // A repeated Start keeps the first start time.
    if (running_) return;
    startedAt_ = Now();
    running_ = true;
}

void Stopwatch::Stop() {
    if (!running_) return;
    elapsed_ += Now() - startedAt_;
    running_ = false;
}

void Stopwatch::Reset() {
    elapsed_ = 0;
    running_ = false;
}

void Stopwatch::Restart() {
    Reset();
    Start();
}

std::int64_t Stopwatch::ElapsedTicks() const { return running_ ? elapsed_ + (Now() - startedAt_) : elapsed_; }

double Stopwatch::ElapsedMilliseconds() const {
    return static_cast<double>(ElapsedTicks()) / static_cast<double>(TicksPerMillisecond);
}

} // namespace Debugging
