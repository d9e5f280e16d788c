#pragma once

#include "Engine/core/Log.h"
#include "Engine/routines/Routine.h"
#include "support/CapturedLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace RoutineTests {

// Records what the bodies did, tagged with the frame in which they did it.
struct Trace {
    int frame = 0;
    std::vector<std::string> lines;
    void Add(const std::string& what) { lines.push_back(what + "@" + std::to_string(frame)); }
};

// Sets a flag when destroyed: shows that a routine's frame (and its locals) went away.
struct DestroyFlag {
    bool* destroyed;
    explicit DestroyFlag(bool* flag) : destroyed(flag) {}
    DestroyFlag(const DestroyFlag&) = delete;
    ~DestroyFlag() { *destroyed = true; }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override { TestSupport::CaptureLog(); }
    void TearDown() override { Engine::Log::ResetForTests(); }

    // One frame as the host runs it: the frame count goes up, then the routine pass.
    void Frame() {
        ++trace.frame;
        scheduler.RunFramePass();
    }

    Trace trace;
    Engine::RoutineScheduler scheduler;
};

} // namespace RoutineTests
