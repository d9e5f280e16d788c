#pragma once

#include "ExternalShared/services/debug/Stopwatch.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Debugging {

// A stopwatch that keeps the last, shortest, longest, total and average of its spans.
class SWProfiler {
public:
    SWProfiler() { ResetStatistics(); }

    Stopwatch Watch;
    std::int64_t Min = 0;
    std::int64_t Max = 0;
    float Avg = 0.0f;
    std::int64_t Last = 0;
    std::int64_t Total = 0;
    std::int64_t TotalFrames = 0;

    void ResetStatistics();
    // A new span from zero.
    void Start();
    void Stop();
    // Runs the action inside the stopwatch without resetting it, so its time adds to the
    // earlier spans'.
    void Measure(const std::function<void()>& action);
    std::string ToString() const;

private:
    void Collect();
};

// A named profiler that may be started again while it runs (a nested call counts one more call
// and measures one span) and keeps its children's time apart from its own.
class StopwatchProfiler {
public:
    ~StopwatchProfiler();

    void Start();
    void Stop();
    void ForceStop();
    void Reset();
    double ElapsedMilliseconds() const { return watch_.ElapsedMilliseconds(); }
    double ElapsedMillisecondsSelf() const { return ElapsedMilliseconds() - childrenElapsedMilliseconds_; }
    int NumberOfCalls() const { return numberOfCalls_; }

private:
    Stopwatch watch_;
    int nestingLevel_ = 0;
    double childrenElapsedMilliseconds_ = 0.0;
    double lastElapsedMilliseconds_ = 0.0;
    int numberOfCalls_ = 0;
};

// The profilers by name, and the stack of running ones.
class ProfilerFactory {
public:
    static constexpr const char* LogFormat =
        "Profiler {0} - Total: {1}ms | Self - {2}ms | Number of calls - {3} | Avg: {4}ms | Self - {5}ms";

    static bool DoNotProfile;

    // None while DoNotProfile is set.
    static StopwatchProfiler* GetProfiler(const std::string& name);
    static StopwatchProfiler* GetAndStartProfiler(const std::string& name);
    static void StopProfiler();
    static void StopProfiler(const std::string& name);
    // Stops every profiler and answers them from the least to the most total time, with their
    // self time and calls; the ones above `threshold` milliseconds are logged in LogFormat.
    struct Report {
        std::string name;
        double totalMs;
        double selfMs;
        int calls;
    };
    static std::vector<Report> DumpProfilerInfo(double timeThresholdToLog, bool resetProfilers);
};

// Timing helpers for a developer's own measurements.
class DebugHelper {
public:
    static std::map<std::string, std::vector<float>> Ticks;
    static std::map<std::string, std::vector<float>> Milliseconds;

    // Outside an editor there is no log to clear.
    static void ClearConsole() {}
    static std::string TimeMethod(const std::function<void()>& action);
    static std::int64_t TimeMethodTick(const std::function<void()>& action);
    // There is no collector to run first: the same as TimeMethodTick.
    static std::int64_t TimeMethodTickWithGC(const std::function<void()>& action);
    static void TimeMethod(const std::function<void()>& action, const std::string& group);
};

} // namespace Debugging
