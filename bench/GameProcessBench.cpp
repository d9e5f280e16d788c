// The game of this build tree started as a player starts it, headless, each run a process of its
// own: the time from the process's start to the main menu's first drawn frame, and the most
// memory a whole story run holds. Run them from the release tree, pinned (taskset): the figures
// are the game's, so they are only worth reading from an optimised build.

#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The number after the last `marker` in `text`, or -1.
long long NumberAfter(const std::string& text, const std::string& marker) {
    const std::size_t at = text.rfind(marker);
    if (at == std::string::npos) return -1;
    try {
        return std::stoll(text.substr(at + marker.size()));
    } catch (const std::exception&) {
        return -1;
    }
}

long long SteadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Spread {
    double min = 0.0, median = 0.0, max = 0.0;
};

Spread SpreadOf(std::vector<double> values) {
    if (values.empty()) return {};
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2], values.back()};
}

void ReportSpread(benchmark::State& state, const std::string& name, const std::vector<double>& values) {
    const Spread spread = SpreadOf(values);
    state.counters[name + "_min"] = spread.min;
    state.counters[name + "_median"] = spread.median;
    state.counters[name + "_max"] = spread.max;
}

// Each repetition starts the game twice, interleaved so both see the same load: once to print its
// usage and leave (the process start with every library it loads, no game), once headless until
// the main menu's first frame is drawn (the logo's frames step their logic undrawn, as nobody
// sees them). The game tells the steady clock at that frame, so the time is the start's alone,
// not the shutdown's. Figures in milliseconds; `libraries` counts the shared
// objects the dynamic loader brings in before main.
void BM_StartToFirstMenuFrame(benchmark::State& state) {
    const std::string game = TestSupport::GameProgram();
    TestSupport::TempFolder folder("quabb-start-bench");
    const std::vector<std::string> environment{"XDG_DATA_HOME=" + folder.Path()};
    // The first start makes the saved record and the back end's store; a player's later starts
    // find them, so that one is left out of the figures.
    const std::string warmLog = folder / "warm.log";
    if (TestSupport::RunProgram({game, "--headless", "--until-menu"}, environment, warmLog) != 0) {
        state.SkipWithError(("the game did not reach its main menu: " + ReadAll(warmLog)).c_str());
        return;
    }
    const std::string tracedLog = folder / "libraries.log";
    std::vector<std::string> traced = environment;
    traced.push_back("LD_TRACE_LOADED_OBJECTS=1");
    TestSupport::RunProgram({game}, traced, tracedLog);
    std::istringstream lines(ReadAll(tracedLog));
    int libraries = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.find("=>") != std::string::npos || line.find("ld-linux") != std::string::npos) ++libraries;

    std::vector<double> toMenu, bare;
    for (auto _ : state) {
        const std::string usageLog = folder / "usage.log";
        const long long usageStart = SteadyNanoseconds();
        const int usage = TestSupport::RunProgram({game, "--help"}, environment, usageLog);
        bare.push_back(static_cast<double>(SteadyNanoseconds() - usageStart) / 1e6);

        const std::string log = folder / "menu.log";
        std::remove(log.c_str());
        const long long start = SteadyNanoseconds();
        const int code = TestSupport::RunProgram({game, "--headless", "--until-menu"}, environment, log);
        const long long drawn = NumberAfter(ReadAll(log), "steady clock ");
        if (usage != 0 || code != 0 || drawn < start) {
            state.SkipWithError(("no main menu frame: " + ReadAll(log)).c_str());
            return;
        }
        const double milliseconds = static_cast<double>(drawn - start) / 1e6;
        toMenu.push_back(milliseconds);
        state.SetIterationTime(milliseconds / 1000.0);
    }
    ReportSpread(state, "menu_ms", toMenu);
    ReportSpread(state, "bare_start_ms", bare);
    state.counters["libraries"] = libraries;
    state.counters["under_50ms"] = SpreadOf(toMenu).median < 50.0 ? 1 : 0;
}
BENCHMARK(BM_StartToFirstMenuFrame)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);

// Every story map played from the menu's button to its result on a fresh record, as `quabb
// --story` walks it, with the 1366 x 768 frames drawn; the peak resident memory of that process.
void BM_WholeStoryPeakMemory(benchmark::State& state) {
    const std::string game = TestSupport::GameProgram();
    long peakKiB = 0;
    for (auto _ : state) {
        TestSupport::TempFolder folder("quabb-story-bench");
        const std::string log = folder / "story.log";
        TestSupport::ChildProcess story({game, "--story"}, {"XDG_DATA_HOME=" + folder.Path()}, log);
        const int code = story.Wait();
        const std::string output = ReadAll(log);
        if (code != 0 || output.find("the story played") == std::string::npos) {
            state.SkipWithError(("the story was not played through: " + output).c_str());
            return;
        }
        peakKiB = std::max(peakKiB, story.PeakResidentKiB());
    }
    state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024.0;
    state.counters["under_64MiB"] = peakKiB < 64 * 1024 ? 1 : 0;
}
BENCHMARK(BM_WholeStoryPeakMemory)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
