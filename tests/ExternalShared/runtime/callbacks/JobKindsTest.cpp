// Each job kind over a run of frames: the calls, times and progress values it delivers.

#include "SchedulerFixture.h"

#include <string>

namespace SchedulerTests {
namespace {

using Factory = std::function<JobCancellationToken(ICallbackReceiver*)>;

// One job kind with what it must deliver. Each expected call holds the frame number, the method ID
// and the time or progress passed. The factory takes the receiver as an argument so that each job
// can get its own.
struct KindCase {
    std::string name;
    Factory schedule;
    std::vector<Call> expected;
    bool runningAfter;
};

TEST_F(SchedulerTest, EveryKindDeliversItsCallsOverFrames) {
    Steps(1); // the jobs are made after frame 1
    constexpr int kId = 0, kEnd = 9;
    // Two frames of 0.25. A delay must be exceeded: 0.25 in frame 2 and 0.5 in frame 3 do not
    // fire, 0.75 in frame 4 does. Repeat then restarts from 0 and fires again in frame 7; carrying
    // over the extra 0.25 would have fired it in frame 6. Periodic jobs already end on reaching
    // 0.5, so they finish in frame 3.
    const float d = 0.5f;
    const std::vector<KindCase> cases = {
        {"every tick", [](ICallbackReceiver* r) { return CallbackManager::OnUpdate(r, kId); },
         {{2, kId, 0.25f}, {3, kId, 0.25f}, {4, kId, 0.25f}, {5, kId, 0.25f}, {6, kId, 0.25f}, {7, kId, 0.25f}},
         true},
        {"delayed fires once strictly after the delay, with 0",
         [&](ICallbackReceiver* r) { return CallbackManager::DelayedCallback(r, kId, d); },
         {{4, kId, 0.0f}},
         false},
        {"repeat drops the excess and never ends",
         [&](ICallbackReceiver* r) { return CallbackManager::RepeatCallback(r, kId, d); },
         {{4, kId, 0.0f}, {7, kId, 0.0f}},
         true},
        {"periodic ends with exactly 1",
         [&](ICallbackReceiver* r) { return CallbackManager::PeriodicCallback(r, kId, d); },
         {{2, kId, 0.5f}, {3, kId, 1.0f}},
         false},
        {"once fires in the late pass of the next frame with its time",
         [](ICallbackReceiver* r) { return CallbackManager::CallOnce(r, kId); },
         {{2, kId, 0.25f}},
         false},
        {"periodic with end call",
         [&](ICallbackReceiver* r) { return CallbackManager::PeriodicCallback(r, kId, kEnd, d); },
         {{2, kId, 0.5f}, {3, kId, 1.0f}, {3, kEnd, 0.0f}},
         false},
        {"inverse ends with exactly 0",
         [&](ICallbackReceiver* r) { return CallbackManager::PeriodicCallbackInverse(r, kId, d); },
         {{2, kId, 0.5f}, {3, kId, 0.0f}},
         false},
        {"inverse with end call",
         [&](ICallbackReceiver* r) { return CallbackManager::PeriodicCallbackInverse(r, kId, kEnd, d); },
         {{2, kId, 0.5f}, {3, kId, 0.0f}, {3, kEnd, 0.0f}},
         false},
        {"next frame", [](ICallbackReceiver* r) { return CallbackManager::CallNextFrame(r, kId); },
         {{2, kId, 0.25f}},
         false},
    };

    // Sized once and not changed afterwards, because the jobs hold pointers to the elements and a
    // reallocation would leave those dangling.
    std::vector<Receiver> receivers(cases.size());
    std::vector<JobCancellationToken> tokens;
    for (std::size_t i = 0; i < cases.size(); ++i) tokens.push_back(cases[i].schedule(&receivers[i]));
    // Runs frames 2 to 7, just far enough to see the second repeat call.
    Steps(6);

    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(receivers[i].calls, cases[i].expected);
        EXPECT_EQ(tokens[i].IsRunning(), cases[i].runningAfter);
    }
}

// No frame is run, so each call recorded comes from ForceFinish itself. Kinds with an end deliver
// their final value at once, 1 for periodic and 0 for inverse, followed by the end call where
// there is one. The two endless kinds deliver nothing and keep running.
TEST_F(SchedulerTest, ForceFinishDeliversTheFinalCallsOfEachKind) {
    constexpr int kId = 3, kEnd = 7;
    struct FinishCase {
        std::string name;
        Factory schedule;
        std::vector<std::pair<int, float>> expected;
        bool runningAfter;
    };
    const std::vector<FinishCase> cases = {
        {"every tick is left running", [](ICallbackReceiver* r) { return CallbackManager::OnUpdate(r, kId); }, {}, true},
        {"delayed", [](ICallbackReceiver* r) { return CallbackManager::DelayedCallback(r, kId, 1.0f); },
         {{kId, 0.0f}}, false},
        {"repeat is left running",
         [](ICallbackReceiver* r) { return CallbackManager::RepeatCallback(r, kId, 1.0f); }, {}, true},
        {"periodic", [](ICallbackReceiver* r) { return CallbackManager::PeriodicCallback(r, kId, 1.0f); },
         {{kId, 1.0f}}, false},
        {"once", [](ICallbackReceiver* r) { return CallbackManager::CallOnce(r, kId); }, {{kId, 0.0f}}, false},
        {"periodic with end",
         [](ICallbackReceiver* r) { return CallbackManager::PeriodicCallback(r, kId, kEnd, 1.0f); },
         {{kId, 1.0f}, {kEnd, 0.0f}}, false},
        {"inverse", [](ICallbackReceiver* r) { return CallbackManager::PeriodicCallbackInverse(r, kId, 1.0f); },
         {{kId, 0.0f}}, false},
        {"inverse with end",
         [](ICallbackReceiver* r) { return CallbackManager::PeriodicCallbackInverse(r, kId, kEnd, 1.0f); },
         {{kId, 0.0f}, {kEnd, 0.0f}}, false},
        {"next frame", [](ICallbackReceiver* r) { return CallbackManager::CallNextFrame(r, kId); }, {{kId, 0.0f}},
         false},
    };
    for (const FinishCase& c : cases) {
        SCOPED_TRACE(c.name);
        Receiver r;
        JobCancellationToken token = c.schedule(&r);
        token.ForceFinish();
        std::vector<std::pair<int, float>> got;
        // The frame number is dropped, since only the order, the method IDs and the values matter
        // here.
        for (const Call& call : r.calls) got.emplace_back(call.methodID, call.time);
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(token.IsRunning(), c.runningAfter);
        // The receiver is local to this loop body, and the two endless jobs still point to it.
        // They have to be cancelled before it goes out of scope.
        token.Cancel();
    }
}

// With no length to divide by, the first tick has to give the end values outright, 1 forward and 0
// inverse, and end both jobs. The two calls arrive in the order of scheduling.
TEST_F(SchedulerTest, ZeroDelayEndsPeriodicJobsOnTheFirstTick) {
    JobCancellationToken forward = CallbackManager::PeriodicCallback(&receiver, 1, 0.0f);
    JobCancellationToken inverse = CallbackManager::PeriodicCallbackInverse(&receiver, 2, 0.0f);
    Steps(1);
    EXPECT_EQ(receiver.calls, (std::vector<Call>{{1, 1, 1.0f}, {1, 2, 0.0f}}));
    EXPECT_FALSE(forward.IsRunning());
    EXPECT_FALSE(inverse.IsRunning());
}

TEST_F(SchedulerTest, FixedRunnerTicksEachFixedStepWithTheFrameTime) {
    host->SetFixedDeltaTime(0.125f);
    // The receiver is handed the frame's time on each fixed step, so one that adds up what it gets
    // would count 0.5 for a frame of 0.25 here.
    CallbackManager::OnFixedUpdate(&receiver, 5);
    Steps(1); // the host component starts after this frame's fixed steps
    // Drops whatever the first frame delivered, so that only frame 2 is compared.
    receiver.calls.clear();
    Steps(1);
    // Two fixed steps of 0.125, each handed the frame's 0.25.
    EXPECT_EQ(receiver.calls, (std::vector<Call>{{2, 5, 0.25f}, {2, 5, 0.25f}}));
}

TEST_F(SchedulerTest, ScaledJobsStandStillAtTimeScaleZero) {
    host->SetTimeScale(0.0f);
    // The last argument, false, puts the job on scaled time. At scale zero each frame adds
    // nothing, so the delay is not reached however many frames pass.
    JobCancellationToken delayed = CallbackManager::DelayedCallback(&receiver, 1, 0.5f, false);
    // Separate receivers keep the calls of each kind apart, so they can be counted per job.
    Receiver ticking, periodic;
    CallbackManager::OnUpdate(&ticking, 2, false);
    JobCancellationToken progress = CallbackManager::PeriodicCallback(&periodic, 3, 1.0f, false);
    // Starting from 0.25 tells progress that stands still from progress that falls back to 0.
    progress.SetPercentage(0.25f);
    Steps(8);
    EXPECT_TRUE(receiver.calls.empty());
    EXPECT_TRUE(delayed.IsRunning());
    // Frames still run at scale zero: eight frames give eight calls, each with a time of 0.
    // Receivers must be ready for a zero time, for example before dividing by it.
    ASSERT_EQ(ticking.calls.size(), 8u);
    for (const Call& call : ticking.calls) EXPECT_EQ(call.time, 0.0f);
    ASSERT_EQ(periodic.calls.size(), 8u);
    for (const Call& call : periodic.calls) EXPECT_EQ(call.time, 0.25f);
}

} // namespace
} // namespace SchedulerTests
