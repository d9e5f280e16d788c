// The passes: jobs made or ended inside them, compaction, level-load cancellation, the
// next-frame rule and receivers that go away.

#include "SchedulerFixture.h"

#include "Engine/objects/Behaviour.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/scenes/Scenes.h"
#include "ExternalShared/runtime/callbacks/CallbackManagerBehaviour.h"
#include "ExternalShared/runtime/routines/GameManager.h"

namespace SchedulerTests {
namespace {

using Worker = CallbackManager::Worker;

// Reads the live region straight from the buffer. lastActiveIndex is one past its last slot, so an
// empty worker gives an empty list, and the order of the ids is the order in which a pass walks
// the jobs. IsActive isn't looked at.
std::vector<int> LiveMethodIDs() {
    const Worker& worker = CallbackManager::BaseWorker();
    std::vector<int> ids;
    for (int i = 0; i < worker.lastActiveIndex; ++i) ids.push_back(worker.Buffer[i]->MethodID);
    return ids;
}

// The two outer jobs stand in different passes: id 1 fires in the update pass and id 2 in the late
// pass. What they schedule therefore meets a runner that is either still to come in this frame or
// already done.
TEST_F(SchedulerTest, JobsMadeInsideAPassTickByTheirRunner) {
    Receiver inner;
    int frameOfUpdateJob = 0;
    receiver.hook = [&](int id, float) {
        if (id == 1) {
            CallbackManager::OnUpdate(&inner, 10);   // same pass, same frame
            CallbackManager::CallOnce(&inner, 11);   // this frame's late pass
            frameOfUpdateJob = CallbackManager::CurrentFrame();
        }
        if (id == 2) CallbackManager::OnUpdate(&inner, 12); // made in the late pass: next frame
    };
    CallbackManager::CallNextFrame(&receiver, 1);
    CallbackManager::OnLateUpdate(&receiver, 2);
    Steps(1); // frame 1: the next-frame job was made in frame 0
    ASSERT_EQ(frameOfUpdateJob, 1);
    // Both calls carry frame 1. Job 10 was appended to the list the update pass was still walking,
    // and job 11 waited for the late pass that follows.
    EXPECT_EQ(inner.calls, (std::vector<Call>{{1, 10, 0.25f}, {1, 11, 0.25f}}));
    inner.calls.clear();
    // Job 2 goes on ticking in every late pass, and with its hook still set it would add another
    // job 12 each frame.
    receiver.hook = nullptr;
    Steps(1);
    // The job made from the late pass of frame 1 ticks first in frame 2, after the earlier one.
    EXPECT_EQ(inner.calls, (std::vector<Call>{{2, 10, 0.25f}, {2, 12, 0.25f}}));
}

// One job is cancelled ahead of the walk and one behind it. Job 3 loses its tick and job 1 has
// already had its own, yet both slots are removed by the end of the frame and the survivors 0, 2,
// 4 close up without changing order.
TEST_F(SchedulerTest, JobCancelledInsideThePassIsSkippedAndCompactionKeepsOrder) {
    std::vector<JobCancellationToken> tokens;
    for (int id = 0; id < 5; ++id) tokens.push_back(CallbackManager::OnUpdate(&receiver, id));
    receiver.hook = [&](int id, float) {
        if (id == 0) tokens[3].Cancel();
        if (id == 2) tokens[1].Cancel(); // already ticked this frame
    };
    Steps(1);
    std::vector<int> ticked;
    for (const Call& call : receiver.calls) ticked.push_back(call.methodID);
    EXPECT_EQ(ticked, (std::vector<int>{0, 1, 2, 4}));
    EXPECT_EQ(LiveMethodIDs(), (std::vector<int>{0, 2, 4}));
    const Worker& worker = CallbackManager::BaseWorker();
    // After compaction with free slots, the first free slot is the one right behind the live
    // region, here index 3 for both. Length stays 5 because the two ended jobs keep their places
    // for reuse.
    EXPECT_EQ(worker.firstAvailableIndex, worker.lastActiveIndex);
    EXPECT_EQ(worker.Length, 5);

    // New jobs land behind the live ones, in the freed slots.
    CallbackManager::OnUpdate(&receiver, 5);
    EXPECT_EQ(LiveMethodIDs(), (std::vector<int>{0, 2, 4, 5}));
}

// Covers compaction with no slot, with one live, with one freed and with a full list. A
// firstAvailableIndex of -1 means there is no free slot to hand out, which is true both for a list
// without slots and for one where every job is live.
TEST_F(SchedulerTest, CompactionOfEdgeSizes) {
    Worker& worker = CallbackManager::BaseWorker();
    // Set by hand because no job has ended that would ask for compaction. After the Cancel further
    // down, Sort does its work without this line.
    worker.needCheckConsistency = true;
    worker.Sort();
    EXPECT_EQ(worker.firstAvailableIndex, -1);
    EXPECT_FALSE(worker.isActive);

    JobCancellationToken only = CallbackManager::OnUpdate(&receiver, 1);
    worker.needCheckConsistency = true;
    worker.Sort();
    EXPECT_EQ(worker.firstAvailableIndex, -1);
    EXPECT_EQ(worker.lastActiveIndex, 1);
    EXPECT_TRUE(worker.isActive);
    only.Cancel();
    worker.Sort();
    // The one slot is now free, so the index is 0 and not -1 as in the list that never had a slot.
    // The worker is idle in both cases.
    EXPECT_EQ(worker.firstAvailableIndex, 0);
    EXPECT_EQ(worker.lastActiveIndex, 0);
    EXPECT_FALSE(worker.isActive);

    // This job takes the freed slot 0, which uses up the only free one, so the next job has to be
    // appended.
    CallbackManager::OnUpdate(&receiver, 1);
    CallbackManager::OnUpdate(&receiver, 2); // appended: every job live
    worker.needCheckConsistency = true;
    worker.Sort();
    EXPECT_EQ(worker.firstAvailableIndex, -1);
    EXPECT_EQ(worker.lastActiveIndex, 2);
}

// Persistence alone decides who survives, whatever the kind or runner of the job. Jobs 4 and 5
// differ in that flag only and sit on runner 2, so a pass can't be what ends or keeps them.
TEST_F(SchedulerTest, LevelLoadCancelsAllButPersistentJobsWithoutCalls) {
    // With a delay of zero this job would fire at its first tick, so the empty call list below
    // shows that cancelling doesn't deliver the pending call.
    JobCancellationToken plain = CallbackManager::DelayedCallback(&receiver, 1, 0.0f);
    JobCancellationToken kept = CallbackManager::OnUpdatePersistent(&receiver, 2);
    JobCancellationToken keptPeriodic = CallbackManager::PeriodicCallbackPersistent(&receiver, 3, 2.0f);
    JobCancellationToken neverTicks = CallbackManager::OnUpdate(&receiver, 4, true, false, 2);
    JobCancellationToken neverTicksKept = CallbackManager::OnUpdatePersistent(&receiver, 5, true, 2);
    EXPECT_TRUE(kept.runningJob->IsPersistent);

    CallbackManager::CancelJobs();
    EXPECT_FALSE(plain.IsRunning());
    EXPECT_FALSE(neverTicks.IsRunning());
    EXPECT_TRUE(kept.IsRunning());
    EXPECT_TRUE(keptPeriodic.IsRunning());
    EXPECT_TRUE(neverTicksKept.IsRunning());
    EXPECT_TRUE(receiver.calls.empty());
    // No frame has run since CancelJobs, so the cancel itself compacts the list and doesn't leave
    // that to the next pass.
    EXPECT_EQ(LiveMethodIDs(), (std::vector<int>{2, 3, 5}));

    Steps(2);
    std::vector<int> ticked;
    for (const Call& call : receiver.calls) ticked.push_back(call.methodID);
    EXPECT_EQ(ticked, (std::vector<int>{2, 3, 2, 3})); // runner 2 has no pass
}

// Here the cancel arrives through the game's load event and not by a direct call, so the test
// depends on scheduling having set up the subscription.
TEST_F(SchedulerTest, LevelLoadStartedEventCancelsTheJobsFromTheFirstUseOn) {
    JobCancellationToken plain = CallbackManager::OnUpdate(&receiver, 1);
    JobCancellationToken kept = CallbackManager::OnUpdatePersistent(&receiver, 2);
    GameManager::OnLevelLoadStarted().Invoke();
    EXPECT_FALSE(plain.IsRunning());
    EXPECT_TRUE(kept.IsRunning());

    // Subscribed once, and the subscription outlives the host object.
    CallbackManagerBehaviour::DestroyInstance();
    CallbackManagerBehaviour::Initialize();
    // A second subscription made by Initialize would raise this count to 2. The persistent job
    // also gets through the loss of the host, since jobs belong to the worker and not to the host
    // object.
    EXPECT_EQ(GameManager::OnLevelLoadStarted().Count(), 1u);
    JobCancellationToken later = CallbackManager::OnUpdate(&receiver, 3);
    GameManager::OnLevelLoadStarted().Invoke();
    EXPECT_FALSE(later.IsRunning());
    EXPECT_TRUE(kept.IsRunning());
    EXPECT_TRUE(receiver.calls.empty());
}

// CancelJobs compacts the list while the pass is still walking it. Jobs 0 and 2 are the ones to
// go, so every later job shifts two places down under the walk's index.
TEST_F(SchedulerTest, LevelLoadInsideACallbackTicksNoJobTwice) {
    CallbackManager::OnUpdate(&receiver, 0);
    CallbackManager::OnUpdatePersistent(&receiver, 1);
    CallbackManager::OnUpdate(&receiver, 2); // the one that loads
    for (int id = 3; id <= 6; ++id) CallbackManager::OnUpdatePersistent(&receiver, id);
    receiver.hook = [&](int id, float) {
        if (id == 2) CallbackManager::CancelJobs();
    };
    Steps(1);
    std::vector<int> ticked;
    for (const Call& call : receiver.calls) ticked.push_back(call.methodID);
    // The compaction moves 1, 3, 4, 5, 6 to indices 0..4 and the walk goes on at index 3:
    // 3 and 4 miss this frame, 5 and 6 tick, and nothing ticks twice.
    EXPECT_EQ(ticked, (std::vector<int>{0, 1, 2, 5, 6}));
    EXPECT_EQ(LiveMethodIDs(), (std::vector<int>{1, 3, 4, 5, 6}));
}

// A job in its last call is freed by the load and handed out again before that call returns.
// Whatever the tick does afterwards to finish the old job must not touch the object, which by then
// belongs to the new one.
TEST_F(SchedulerTest, FinalCallThatLoadsALevelAndSchedulesKeepsTheNewJob) {
    Receiver next;
    JobCancellationToken fresh;
    receiver.hook = [&](int, float) {
        CallbackManager::CancelJobs();                   // frees the job in its own final call
        fresh = CallbackManager::OnUpdate(&next, 7);     // which may hand the same job out again
    };
    JobCancellationToken token = CallbackManager::DelayedCallback(&receiver, 1, 0.0f);
    // Ticks the job through its token, outside any pass. The delay is zero, so this tick is
    // already the final one.
    token.MoveNext(0.25f);
    // Without this reuse the test would prove nothing, so it stops here if the pool hands out a
    // different job.
    ASSERT_EQ(fresh.runningJob, token.runningJob);
    EXPECT_TRUE(fresh.IsRunning());
    receiver.hook = nullptr;
    Steps(1);
    EXPECT_EQ(next.calls.size(), 1u);
}

// The job is made in frame 1 and paused through frames 2 to 4, then fires in frame 5. The rule is
// a frame later than the one it was made in, not exactly the next one.
TEST_F(SchedulerTest, NextFrameJobFiresAtTheFirstPassAfterAPause) {
    Steps(1);
    JobCancellationToken token = CallbackManager::CallNextFrame(&receiver, 1);
    token.Pause();
    Steps(3);
    EXPECT_TRUE(receiver.calls.empty());
    token.Restart();
    Steps(1);
    EXPECT_EQ(receiver.calls, (std::vector<Call>{{5, 1, 0.25f}}));
    EXPECT_FALSE(token.IsRunning());
}

// Frames 2 and 3 are late enough for the job but bring no fixed pass, as a time scale of zero adds
// no fixed time. The first fixed step comes in frame 4, once the scale is back at 1.
TEST_F(SchedulerTest, NextFrameJobOnTheFixedRunnerWaitsForAFixedStep) {
    Steps(1);
    host->SetTimeScale(0.0f); // no fixed steps
    CallbackManager::CallNextFrame(&receiver, 1, true, false, CallbackManager::RUNNER_TYPE_FIXED_UPDATE);
    Steps(2);
    EXPECT_TRUE(receiver.calls.empty());
    host->SetTimeScale(1.0f);
    Steps(1);
    EXPECT_EQ(receiver.calls.size(), 1u);
    EXPECT_EQ(receiver.calls[0].frame, 4);
}

// The check goes by frame number and not by ticks: an extra tick by hand in frame 1 neither fires
// the job nor uses it up.
TEST_F(SchedulerTest, NextFrameJobDoesNotFireInItsOwnFrame) {
    Steps(1);
    JobCancellationToken token = CallbackManager::CallNextFrame(&receiver, 1);
    token.MoveNext();
    EXPECT_TRUE(receiver.calls.empty());
    EXPECT_TRUE(token.IsRunning());
}

// A component receiver that counts its calls.
class CountingReceiver : public Engine::Behaviour, public ICallbackReceiver {
public:
    explicit CountingReceiver(int* count) : count_(count) {}
    void OnCallback(int, float) override { ++*count_; }

private:
    // Points to a counter in the test, which can still be read after the component has been
    // destroyed.
    int* count_;
};

// Destroying the receiver doesn't reach its jobs directly. They end when a later pass ticks them
// and finds the receiver gone, so frames must run before the tokens are checked.
TEST_F(SchedulerTest, JobOfADestroyedReceiverEndsWithoutACall) {
    int count = 0;
    Engine::SceneObject* object = Engine::SceneObject::Create("Receiver");
    auto* target = object->AddComponent<CountingReceiver>(&count);
    JobCancellationToken token = CallbackManager::OnUpdate(target, 1);
    // Ten seconds are far more than the three frames of this test, so only the missing receiver
    // can end this job.
    JobCancellationToken delayed = CallbackManager::DelayedCallback(target, 2, 10.0f);
    Steps(1);
    EXPECT_EQ(count, 1);
    Engine::DestroyNow(object);
    Steps(2);
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(token.IsRunning());
    EXPECT_FALSE(delayed.IsRunning());
    EXPECT_FALSE(CallbackManager::BaseWorker().isActive);
}

// The first job scheduled brings up the host that drives the passes, in the scene that level loads
// leave alone. Once the host is destroyed, frames still advance but no pass runs.
TEST_F(SchedulerTest, HostObjectIsMadeOnFirstUseAndKeptAcrossLoads) {
    CallbackManager::OnUpdate(&receiver, 1);
    ASSERT_TRUE(CallbackManagerBehaviour::HasInstance);
    ASSERT_TRUE(CallbackManagerBehaviour::s_Instance);
    Engine::SceneObject& object = CallbackManagerBehaviour::s_Instance->Owner();
    EXPECT_EQ(object.Name(), "CallbackManager");
    EXPECT_EQ(object.GetScene(), Engine::Scenes::KeptAcrossLoads());

    CallbackManagerBehaviour::DestroyInstance();
    EXPECT_FALSE(CallbackManagerBehaviour::HasInstance);
    Steps(1);
    EXPECT_TRUE(receiver.calls.empty()); // nothing drives the passes any more
}

} // namespace
} // namespace SchedulerTests
