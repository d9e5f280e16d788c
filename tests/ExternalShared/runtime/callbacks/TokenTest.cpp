// What a token does to its job: pause, delay, reverse, versions after reuse, copies.

#include "SchedulerFixture.h"

namespace SchedulerTests {
namespace {

// An inverse job counts its progress down. From 0.3 a tick of 0.25 leaves 0.05, turning round
// brings it back to 0.3, and a last downward tick of 0.5 overshoots. The call then gets exactly 0
// and not -0.2, and the job ends.
TEST_F(SchedulerTest, ReverseAtThirtyPercentRunsBackToZeroAndAgainUpwards) {
    JobCancellationToken token = CallbackManager::PeriodicCallback(&receiver, 1, 1.0f);
    token.MoveNext(0.3f);
    token.Reverse();
    EXPECT_EQ(token.runningJob->WorkerType, BaseJob::WORKER_TYPE_PERIODIC_CALL_INVERSE);
    token.MoveNext(0.25f);
    ASSERT_EQ(receiver.calls.size(), 2u);
    EXPECT_FLOAT_EQ(receiver.calls[0].time, 0.3f);
    EXPECT_NEAR(receiver.calls[1].time, 0.05f, 1e-6f);

    token.Reverse(); // upwards again from 5 %
    token.MoveNext(0.25f);
    EXPECT_NEAR(receiver.calls.back().time, 0.3f, 1e-6f);
    token.Reverse();
    token.MoveNext(0.5f);
    EXPECT_EQ(receiver.calls.back().time, 0.0f);
    EXPECT_FALSE(token.IsRunning());
}

// Turning round changes the worker type to its inverse partner and a second time back again. A
// delayed call has no such partner, so it keeps its type.
TEST_F(SchedulerTest, ReverseSwapsOnlyPeriodicKinds) {
    JobCancellationToken withEnd = CallbackManager::PeriodicCallback(&receiver, 1, 2, 1.0f);
    withEnd.Reverse();
    EXPECT_EQ(withEnd.runningJob->WorkerType, BaseJob::WORKER_TYPE_PERIODIC_CALL_WITH_CALLBACK_INVERSE);
    withEnd.Reverse();
    EXPECT_EQ(withEnd.runningJob->WorkerType, BaseJob::WORKER_TYPE_PERIODIC_CALL_WITH_CALLBACK);
    JobCancellationToken delayed = CallbackManager::DelayedCallback(&receiver, 1, 1.0f);
    delayed.Reverse();
    EXPECT_EQ(delayed.runningJob->WorkerType, BaseJob::WORKER_TYPE_DELAYED_CALL);
}

// One second of two is half, so the new delay of 4 puts the elapsed time at 2. One more second
// gives 3 of 4, or 0.75. A percentage of 1.5 is stored as 1.5 times 4, which is 6.
TEST_F(SchedulerTest, SetDelayKeepsTheFractionDone) {
    JobCancellationToken token = CallbackManager::PeriodicCallback(&receiver, 1, 2.0f);
    token.MoveNext(1.0f);
    token.SetDelay(4.0f);
    EXPECT_EQ(token.runningJob->CurrentDelay, 2.0f);
    EXPECT_EQ(token.runningJob->Delay, 4.0f);
    token.MoveNext(1.0f);
    EXPECT_EQ(receiver.calls.back().time, 0.75f);
    token.SetPercentage(1.5f); // not clamped
    EXPECT_EQ(token.runningJob->CurrentDelay, 6.0f);
}

// Frames 2 and 3 add nothing, while the tick by hand moves the job from 0.25 to 0.5, so frame 4
// reports 0.75. Multiples of 0.25 are exact in a float, which allows comparing with ==.
TEST_F(SchedulerTest, PausedJobsAreSkippedAndResumeWhereTheyStood) {
    JobCancellationToken token = CallbackManager::PeriodicCallback(&receiver, 1, 1.0f);
    Steps(1);
    token.Pause();
    Steps(2);
    EXPECT_TRUE(token.IsRunning());
    EXPECT_EQ(receiver.calls.size(), 1u);
    token.MoveNext(0.25f); // a token tick runs even while paused
    EXPECT_EQ(receiver.calls.back().time, 0.5f);
    token.Restart();
    Steps(1);
    EXPECT_EQ(receiver.calls.back(), (Call{4, 1, 0.75f}));
}

// Jobs are pooled, so a token held too long may point to a job that now serves someone else. The
// version stored in the token tells the two uses apart.
TEST_F(SchedulerTest, StaleTokenDoesNothingToTheJobsNextUse) {
    JobCancellationToken first = CallbackManager::OnUpdate(&receiver, 1);
    BaseJob* job = first.runningJob;
    JobCancellationToken copy = first;
    first.Cancel();
    EXPECT_EQ(first.runningJob, nullptr);
    EXPECT_EQ(copy.runningJob, job); // only the copy used keeps no reference
    EXPECT_FALSE(copy.IsRunning());
    Steps(1); // compaction frees the slot

    Receiver other;
    JobCancellationToken second = CallbackManager::DelayedCallback(&other, 2, 0.5f);
    ASSERT_EQ(second.runningJob, job); // the same pooled job, a newer version
    EXPECT_GT(second.cancellationVersion, copy.cancellationVersion);

    // Each of these would visibly change or end the second job if the version weren't checked
    // first.
    copy.Pause();
    copy.SetMethodID(99);
    copy.SetDelay(10.0f);
    copy.ForceFinish();
    copy.Cancel();
    EXPECT_TRUE(second.IsRunning());
    EXPECT_FALSE(job->IsPaused);
    EXPECT_EQ(job->MethodID, 2);
    EXPECT_EQ(job->Delay, 0.5f);
    EXPECT_TRUE(receiver.calls.empty());
    EXPECT_TRUE(other.calls.empty());

    // A default token refers to no job, and its calls must simply do nothing.
    JobCancellationToken inert;
    EXPECT_FALSE(inert.IsRunning());
    inert.Cancel();
    inert.MoveNext();
}

// The job counts as ended before its last call goes out. If the token still worked inside that
// call, ForceFinish could make the final call again from within itself.
TEST_F(SchedulerTest, InsideTheFinalCallTheTokenIsAlreadyStale) {
    JobCancellationToken token = CallbackManager::PeriodicCallback(&receiver, 1, 2, 0.5f);
    bool runningInside = true;
    receiver.hook = [&](int id, float) {
        // The end call with id 2 runs through the same hook and must not overwrite the result.
        if (id != 1) return;
        runningInside = token.IsRunning();
        token.Reverse();
        token.ForceFinish();
        token.Cancel();
    };
    // One second is more than the whole 0.5, so a single tick makes both the final call and the
    // end call.
    token.MoveNext(1.0f);
    EXPECT_FALSE(runningInside);
    // Exactly the final call and the end call, nothing forced or reversed on top.
    EXPECT_EQ(receiver.calls.size(), 2u);
    EXPECT_EQ(receiver.calls[1].methodID, 2);
    EXPECT_FALSE(token.IsRunning());
}

// ForceFinish makes the last periodic call and the end call at once, without any time passing, so
// both new ids show up straight away.
TEST_F(SchedulerTest, SetMethodIDsRedirectsTheCalls) {
    JobCancellationToken token = CallbackManager::PeriodicCallback(&receiver, 1, 2, 0.5f);
    token.SetMethodIDs(5, 6);
    token.ForceFinish();
    ASSERT_EQ(receiver.calls.size(), 2u);
    EXPECT_EQ(receiver.calls[0].methodID, 5);
    EXPECT_EQ(receiver.calls[1].methodID, 6);
}

} // namespace
} // namespace SchedulerTests
