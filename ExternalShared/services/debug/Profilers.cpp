/*
 * Times code in three ways: SWProfiler keeps statistics over the samples of one watch,
 * StopwatchProfiler adds up named spans that may nest, and DebugHelper times a single action.
 * ProfilerFactory creates the named profilers on first use and owns them. They share a stack:
 * Start pushes, and the outermost Stop pops and charges the new time to the profiler below.
 * DumpProfilerInfo stops them all, logs those that reach a threshold and returns the figures.
 */
#include "ExternalShared/services/debug/Profilers.h"

#include "Engine/core/Log.h"
#include "ExternalShared/runtime/FrameworkStatics.h"

#include <algorithm>
#include <limits>

namespace Debugging {

namespace {

struct Profiling {
    // The running profilers, innermost last, over a marker that is never popped. Declared
    // first so it outlives the profilers, which leave it as they go.
    std::vector<StopwatchProfiler*> stack{nullptr};
    std::map<std::string, std::unique_ptr<StopwatchProfiler>> profilers;
};

Profiling& State() { return FrameworkStatics::StateOf<ProfilerFactory, Profiling>(); }

std::vector<StopwatchProfiler*>& Stack() { return State().stack; }

std::map<std::string, std::unique_ptr<StopwatchProfiler>>& Registry() { return State().profilers; }

// The format "{0}: {1}" with the values Load and 5 gives "Load: 5". Each search goes on after the
// inserted text, so a value that contains its own mark cannot loop forever.
std::string Fill(std::string format, const std::vector<std::string>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        for (std::size_t at = format.find(mark); at != std::string::npos;
             at = format.find(mark, at + values[i].size()))
            format.replace(at, mark.size(), values[i]);
    }
    return format;
}

} // namespace

// While true, GetProfiler hands out null and StopProfiler by name does nothing.
bool ProfilerFactory::DoNotProfile = false;

namespace {
// A plain member for developers to flip; each game starts profiling.
const bool g_profilingPerGame =
    (FrameworkStatics::AddReset([] { ProfilerFactory::DoNotProfile = false; }), true);
} // namespace
std::map<std::string, std::vector<float>> DebugHelper::Ticks;
std::map<std::string, std::vector<float>> DebugHelper::Milliseconds;

void SWProfiler::ResetStatistics() {
    // Min starts at the highest value and Max at the lowest, so the first sample replaces both.
    Min = std::numeric_limits<std::int64_t>::max();
    Max = std::numeric_limits<std::int64_t>::min();
    Avg = 0.0f;
    Last = Total = TotalFrames = 0;
}

void SWProfiler::Start() { Watch.Restart(); }

void SWProfiler::Stop() {
    Watch.Stop();
    Collect();
}

void SWProfiler::Measure(const std::function<void()>& action) {
    Watch.Start();
    if (action) action();
    Watch.Stop();
    Collect();
}

// After a reset, samples of 10 and 30 ticks give Min 10, Max 30, Total 40 and Avg 20. TotalFrames
// is raised before the division, so the first sample does not divide by zero.
void SWProfiler::Collect() {
    Last = Watch.ElapsedTicks();
    Min = std::min(Min, Last);
    Max = std::max(Max, Last);
    ++TotalFrames;
    Total += Last;
    Avg = static_cast<float>(Total) / static_cast<float>(TotalFrames);
}

std::string SWProfiler::ToString() const {
    return "Last: " + std::to_string(Last) + " | Min: " + std::to_string(Min) +
           " | Max: " + std::to_string(Max) + " | AVG: " + std::to_string(Avg) +
           " | Total: " + std::to_string(Total) + " | Frames: " + std::to_string(TotalFrames);
}

// Leaves the stack on destruction, so no dangling pointer stays there.
StopwatchProfiler::~StopwatchProfiler() { std::erase(Stack(), this); }

void StopwatchProfiler::Start() {
    if (Stack().back() != this) Stack().push_back(this);
    ++numberOfCalls_;
    // Only the outermost Start runs the watch. A nested one just raises the level and the call
    // count, so its time is not counted twice.
    if (nestingLevel_++ == 0) watch_.Start();
}

void StopwatchProfiler::Stop() {
    // A Stop without a matching Start is ignored.
    if (nestingLevel_ <= 0) return;
    if (nestingLevel_ == 1) {
        watch_.Stop();
        std::vector<StopwatchProfiler*>& stack = Stack();
        // Popped first, so that the enclosing profiler is on top for the next step. The marker at
        // the bottom is null, so an outermost profiler charges nobody.
        if (stack.size() > 1 && stack.back() == this) stack.pop_back();
        if (StopwatchProfiler* parent = stack.back())
            parent->childrenElapsedMilliseconds_ += ElapsedMilliseconds() - lastElapsedMilliseconds_;
        // The watch adds up over runs, so this reading is the base for the next charge: after runs
        // of 5 ms and 3 ms it reads 8, and the second Stop passes on 8 - 5 = 3.
        lastElapsedMilliseconds_ = ElapsedMilliseconds();
    }
    --nestingLevel_;
}

void StopwatchProfiler::ForceStop() {
    watch_.Stop();
    nestingLevel_ = 0;
    std::erase(Stack(), this);
}

// Does not touch the stack, so a running profiler must go through ForceStop first, as in
// DumpProfilerInfo.
void StopwatchProfiler::Reset() {
    watch_.Reset();
    nestingLevel_ = 0;
    childrenElapsedMilliseconds_ = 0.0;
    lastElapsedMilliseconds_ = 0.0;
    numberOfCalls_ = 0;
}

StopwatchProfiler* ProfilerFactory::GetProfiler(const std::string& name) {
    if (DoNotProfile) return nullptr;
    // A new name gets an empty slot here, filled by the next line. The registry keeps ownership,
    // so callers must not delete the result.
    std::unique_ptr<StopwatchProfiler>& profiler = Registry()[name];
    if (!profiler) profiler = std::make_unique<StopwatchProfiler>();
    return profiler.get();
}

StopwatchProfiler* ProfilerFactory::GetAndStartProfiler(const std::string& name) {
    StopwatchProfiler* profiler = GetProfiler(name);
    if (profiler != nullptr) profiler->Start();
    return profiler;
}

void ProfilerFactory::StopProfiler() {
    // With nothing running, the top is the null marker and the call has no effect.
    if (StopwatchProfiler* top = Stack().back()) top->Stop();
}

void ProfilerFactory::StopProfiler(const std::string& name) {
    if (DoNotProfile) return;
    const auto found = Registry().find(name);
    if (found != Registry().end()) found->second->Stop();
}

std::vector<ProfilerFactory::Report> ProfilerFactory::DumpProfilerInfo(double timeThresholdToLog,
                                                                       bool resetProfilers) {
    std::vector<Report> reports;
    for (auto& [name, profiler] : Registry()) {
        // Stopped before it is read, so total and self time belong to the same moment; a span
        // still open is cut short here.
        profiler->ForceStop();
        reports.push_back({name, profiler->ElapsedMilliseconds(), profiler->ElapsedMillisecondsSelf(),
                           profiler->NumberOfCalls()});
        if (resetProfilers) profiler->Reset();
    }
    std::stable_sort(reports.begin(), reports.end(),
                     [](const Report& a, const Report& b) { return a.totalMs < b.totalMs; });
    for (const Report& report : reports) {
        // The threshold thins out the log only: the returned list holds every profiler, smallest
        // total first.
        if (report.totalMs < timeThresholdToLog) continue;
        // At least 1, so a profiler that was fetched but never started does not divide by zero. A
        // total of 12 ms over 4 calls is logged as 3 ms a call.
        const double calls = std::max(report.calls, 1);
        Engine::Log::Info(
            Fill(LogFormat, {report.name, std::to_string(report.totalMs), std::to_string(report.selfMs),
                             std::to_string(report.calls), std::to_string(report.totalMs / calls),
                             std::to_string(report.selfMs / calls)}));
    }
    return reports;
}

std::int64_t DebugHelper::TimeMethodTick(const std::function<void()>& action) {
    Stopwatch watch;
    watch.Start();
    if (action) action();
    watch.Stop();
    return watch.ElapsedTicks();
}

std::int64_t DebugHelper::TimeMethodTickWithGC(const std::function<void()>& action) {
    return TimeMethodTick(action);
}

std::string DebugHelper::TimeMethod(const std::function<void()>& action) {
    Stopwatch watch;
    watch.Start();
    if (action) action();
    watch.Stop();
    return "Tick: " + std::to_string(watch.ElapsedTicks()) +
           " Ms: " + std::to_string(watch.ElapsedMilliseconds());
}

void DebugHelper::TimeMethod(const std::function<void()>& action, const std::string& group) {
    Stopwatch watch;
    watch.Start();
    if (action) action();
    watch.Stop();
    // A float holds whole numbers exactly only up to 16,777,216, so larger tick counts are
    // rounded.
    Ticks[group].push_back(static_cast<float>(watch.ElapsedTicks()));
    Milliseconds[group].push_back(static_cast<float>(watch.ElapsedMilliseconds()));
}

} // namespace Debugging
