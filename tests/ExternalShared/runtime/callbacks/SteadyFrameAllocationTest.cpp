// Once warmed up, frames of scheduled work allocate nothing: jobs come from the pool and
// tokens are values.

#include "SchedulerFixture.h"

#include "support/CountingAllocator.h"

namespace SchedulerTests {
namespace {

// Re-arms a periodic job at each end and a delayed job at each fire.
class Rearming : public ICallbackReceiver {
public:
    void OnCallback(int methodID, float) override {
        if (methodID == 1) periodic = CallbackManager::PeriodicCallback(this, 2, 1, 0.5f);
        if (methodID == 3) delayed = CallbackManager::DelayedCallback(this, 3, 0.25f);
    }
    JobCancellationToken periodic, delayed;
};

TEST_F(SchedulerTest, SteadyFramesOfScheduledJobsAllocateNothing) {
    std::vector<Rearming> receivers(64);
    for (Rearming& r : receivers) {
        r.periodic = CallbackManager::PeriodicCallback(&r, 2, 1, 0.5f);
        r.delayed = CallbackManager::DelayedCallback(&r, 3, 0.25f);
        CallbackManager::OnUpdate(&r, 0);
        CallbackManager::RepeatCallback(&r, 0, 0.125f);
        CallbackManager::OnLateUpdate(&r, 0);
    }
    Steps(8); // warm up: the job list reaches its working size

    TestSupport::AllocationScope scope;
    for (int frame = 0; frame < 32; ++frame) {
        CallbackManager::Update();
        CallbackManager::LateUpdate();
        CallbackManager::FixedUpdate();
    }
    EXPECT_EQ(scope.Count(), 0u);
}

} // namespace
} // namespace SchedulerTests
