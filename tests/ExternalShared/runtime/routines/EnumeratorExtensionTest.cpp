/*
 * Starts routine bodies on a stepped engine host and compares the frame in which each of their
 * callbacks fires with a written expectation. The recorder hands out callbacks that append text
 * lines, and the fixture's run helper starts a body and moves the frame counter on before each
 * step. A table covers the plain cases; separate tests cover a change of time scale, long runs and
 * stopping. The callbacks point into the fixture, so the host has to be destroyed before the
 * recorder, which the base tear-down sees to.
 */
#include "ExternalShared/runtime/routines/EnumeratorExtension.h"

#include "RuntimeFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace EnumeratorExtension;

// "frame:value" per call, the frame counted from the start call (0).
struct Calls {
    // Stays 0 while the start call runs, so a callback made inside it is told apart from one made
    // by the first frame after it.
    int frame = 0;
    std::vector<std::string> lines;
    void Add(const std::string& what) { lines.push_back(std::to_string(frame) + ":" + what); }
    Action Plain(const std::string& tag) {
        // The recorder is captured by pointer and the tag by value: the recorder must stay at its
        // address while the routine can run, the tag string need not.
        return [this, tag] { Add(tag); };
    }
    ProgressAction Progress() {
        // Cuts the six-decimal text to five characters without rounding, so 0.25 gives "0.250" and
        // 1 gives "1.000". That fits progress from 0 to 1.
        return [this](float p) { Add(std::to_string(p).substr(0, 5)); };
    }
};

class EnumeratorTest : public RuntimeTests::RuntimeTest {
protected:
    // One frame before the start, so the start call reads a real frame time as it would
    // inside a running game, then `frames` more.
    Engine::RoutineHandle RunFor(Engine::Routine body, float unscaledDelta, float timeScale, int frames) {
        // Set before the step below, so the frame time read by the start call is already scaled. A
        // scaled repeat of 0.5 s at 0.125 s per frame counts that frame too and ticks in frame 3,
        // not 4.
        Engine::Time::SetTimeScale(timeScale);
        host->Step(unscaledDelta);
        Engine::RoutineHandle handle = host->Routines().Start(std::move(body));
        for (int i = 0; i < frames; ++i) {
            // Raised before the step, so callbacks made during the first step are labelled 1.
            ++calls.frame;
            host->Step(unscaledDelta);
        }
        return handle;
    }

    Calls calls;
};

struct BodyCase {
    const char* name;
    // A factory and not a ready routine: the table exists before the fixture does, and each run
    // needs a body whose callbacks write to that test's recorder.
    std::function<Engine::Routine(Calls&)> make;
    float timeScale;
    // Steps after the start. Going past the last expected call also shows that no further one
    // follows: 12 frames for a body whose last tick is due in frame 9.
    int frames;
    std::vector<std::string> expected;
    // Tells a body that ended from one still waiting when both made no call: a repeat without
    // delay is over, a scaled delay at scale 0 is not.
    bool runningAfter;
};

// Unscaled frames of 0.25 s; at time scale 0.5 the scaled forms see 0.125 s per frame.
const std::vector<BodyCase> kBodies = {
    {"RepeatUnscaledLandsExactlyOnItsDelay",
     [](Calls& c) { return RepeatUnscaledEnumerator(0.5f, c.Plain("tick")); },
     0.5f,
     6,
     {"1:tick", "3:tick", "5:tick"},
     true},
    {"RepeatScaled",
     [](Calls& c) { return RepeatScaledEnumerator(0.5f, c.Plain("tick")); },
     0.5f,
     8,
     {"3:tick", "7:tick"},
     true},
    {"RepeatWithoutDelayEndsWithoutCall",
     [](Calls& c) { return RepeatScaledEnumerator(0.0f, c.Plain("tick")); },
     1.0f,
     3,
     {},
     false},
    {"RepeatNegativeDelay",
     [](Calls& c) { return RepeatUnscaledEnumerator(-1.0f, c.Plain("tick")); },
     1.0f,
     3,
     {},
     false},
    {"DelayedUnscaledIgnoresAStoppedClock",
     [](Calls& c) { return DelayedActionUnscaledEnumerator(0.5f, c.Plain("done")); },
     0.0f,
     4,
     {"2:done"},
     false},
    {"DelayedScaled",
     [](Calls& c) { return DelayedActionScaledEnumerator(0.5f, c.Plain("done")); },
     0.5f,
     5,
     {"4:done"},
     false},
    {"DelayedScaledStandsStillAtScaleZero",
     [](Calls& c) { return DelayedActionScaledEnumerator(1.0f, c.Plain("done")); },
     0.0f,
     20,
     {},
     true},
    {"DelayedWithoutDelayRunsInsideStart",
     [](Calls& c) { return DelayedActionScaledEnumerator(0.0f, c.Plain("done")); },
     0.0f,
     2,
     {"0:done"},
     false},
    {"PeriodicUnscaled",
     [](Calls& c) { return PeriodicActionUnscaledEnumerator(1.0f, c.Progress()); },
     0.5f,
     5,
     {"0:0.000", "1:0.250", "2:0.500", "3:0.750", "4:1.000"},
     false},
    {"PeriodicScaled",
     [](Calls& c) { return PeriodicActionScaledEnumerator(0.5f, c.Progress()); },
     0.5f,
     5,
     {"0:0.000", "1:0.250", "2:0.500", "3:0.750", "4:1.000"},
     false},
    {"PeriodicWithoutDelayCallsOnceWithOne",
     [](Calls& c) { return PeriodicActionUnscaledEnumerator(0.0f, c.Progress()); },
     1.0f,
     2,
     {"0:1.000"},
     false},
    {"PeriodicWithCallbackUnscaled",
     [](Calls& c) {
         // Progress is elapsed time over 0.5 s, so frames of 0.25 s give 0, 0.5 and 1. The end
         // callback comes in the same frame as the 1, after it.
         return PeriodicActionWithCallbackUnscaledEnumerator(0.5f, c.Progress(), c.Plain("end"));
     },
     0.5f,
     3,
     {"0:0.000", "1:0.500", "2:1.000", "2:end"},
     false},
    {"PeriodicWithCallbackScaled",
     [](Calls& c) { return PeriodicActionWithCallbackScaledEnumerator(0.25f, c.Progress(), c.Plain("end")); },
     0.5f,
     3,
     {"0:0.000", "1:0.500", "2:1.000", "2:end"},
     false},
    {"PeriodicWithCallbackWithoutDelay",
     [](Calls& c) { return PeriodicActionWithCallbackScaledEnumerator(-1.0f, c.Progress(), c.Plain("end")); },
     1.0f,
     1,
     {"0:1.000", "0:end"},
     false},
    // Periods 1, 0.75, 0.5, 0.25 s at 0.25 s per frame, then the period reaches 0 and it ends.
    {"AcceleratingDownToZeroEnds",
     [](Calls& c) { return PeriodicAcceleratingEnumerator(1.0f, 0.0f, 0.25f, c.Plain("tick")); },
     1.0f,
     12,
     {"3:tick", "6:tick", "8:tick", "9:tick"},
     false},
    // Periods 0.75, 0.5, then held at the 0.5 floor until stopped.
    {"AcceleratingHoldsItsFloor",
     [](Calls& c) { return PeriodicAcceleratingEnumerator(0.75f, 0.5f, 0.25f, c.Plain("tick")); },
     1.0f,
     9,
     {"2:tick", "4:tick", "6:tick", "8:tick"},
     true},
    {"AcceleratingCountsScaledTime",
     [](Calls& c) { return PeriodicAcceleratingEnumerator(0.25f, 0.0f, 0.25f, c.Plain("tick")); },
     0.5f,
     4,
     {"1:tick"},
     false},
    {"AcceleratingWithoutStartDelayEndsAtOnce",
     [](Calls& c) { return PeriodicAcceleratingEnumerator(0.0f, 0.0f, 0.1f, c.Plain("tick")); },
     1.0f,
     2,
     {},
     false},
};

// The parameter interface is mixed in because the fixture already derives from the test base,
// which must not be inherited twice.
class EnumeratorBodies : public EnumeratorTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(EnumeratorBodies, CallsInTheExpectedFrames) {
    const BodyCase& body = GetParam();
    // A frame of 0.25 s is exact in binary, and so are its halves and sums, so delays are met on
    // the frame and not one late through rounding.
    Engine::RoutineHandle handle = RunFor(body.make(calls), 0.25f, body.timeScale, body.frames);
    EXPECT_EQ(calls.lines, body.expected);
    EXPECT_EQ(handle.IsRunning(), body.runningAfter);
}

// Case names become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, EnumeratorBodies, ::testing::ValuesIn(kBodies),
                         [](const ::testing::TestParamInfo<BodyCase>& info) { return info.param.name; });

TEST_F(EnumeratorTest, ScaledDelayResumesWhenTheTimeScaleRises) {
    Engine::RoutineHandle handle =
        RunFor(DelayedActionScaledEnumerator(0.5f, calls.Plain("done")), 0.25f, 0.0f, 10);
    EXPECT_TRUE(calls.lines.empty());
    // Two steps of 0.25 s would already make up the 0.5 s delay, yet the call is due in the third:
    // the new scale does not count in the first step after the change.
    Engine::Time::SetTimeScale(1.0f);
    host->Step(0.25f);
    host->Step(0.25f);
    EXPECT_TRUE(calls.lines.empty());
    host->Step(0.25f);
    EXPECT_EQ(calls.lines.size(), 1u);
    EXPECT_FALSE(handle.IsRunning());
}

// The counts of a period that shrinks by a tenth: the floor at 0.2 keeps it running, a floor
// of 0 ends it after the tenth call.
TEST_F(EnumeratorTest, AcceleratingByTenthsEndsAfterTheTenthCall) {
    int count = 0;
    // Periods of 1.0, 0.9 and so on down to 0.1 s add up to 5.5 s. The run lasts 20 s, so a count
    // of exactly 10 also rules out an eleventh call.
    Engine::RoutineHandle handle =
        RunFor(PeriodicAcceleratingEnumerator(1.0f, 0.0f, 0.1f, [&count] { ++count; }), 0.5f, 1.0f, 40);
    EXPECT_EQ(count, 10);
    EXPECT_FALSE(handle.IsRunning());

    // The second routine is still running when the test body ends and its callback refers to this
    // local, so no frame may be stepped after that.
    int floored = 0;
    handle =
        RunFor(PeriodicAcceleratingEnumerator(1.0f, 0.2f, 0.1f, [&floored] { ++floored; }), 0.25f, 1.0f, 80);
    EXPECT_TRUE(handle.IsRunning());
    EXPECT_GT(floored, 10);
}

TEST_F(EnumeratorTest, StoppingCallsNothing) {
    Engine::RoutineHandle handle =
        RunFor(PeriodicActionWithCallbackUnscaledEnumerator(1.0f, calls.Progress(), calls.Plain("end")),
               0.25f, 1.0f, 1);
    host->Routines().Stop(handle);
    host->Step(0.25f);
    // Ten seconds is far beyond the 1 s period: a routine that survived the stop would report
    // progress 1 here and then call the end callback.
    host->Step(10.0f);
    EXPECT_EQ(calls.lines, (std::vector<std::string>{"0:0.000", "1:0.250"}));
}

} // namespace
