// Which jobs a pass ticks and on which time, over every combination of the flags the pass
// tests at once, and receivers of many classes (plain ones, components, the interface as a
// second base) whose liveness the jobs must keep checking.

#include "SchedulerFixture.h"

#include "Engine/objects/Behaviour.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/SceneObject.h"

#include <array>
#include <memory>
#include <string>
#include <utility>

namespace SchedulerTests {
namespace {

using Worker = CallbackManager::Worker;

struct Flags {
    uint8_t runner;
    bool active;
    bool paused;
    bool unscaled;
    bool persistent;
    uint8_t kind;
};

TEST_F(SchedulerTest, APassTicksExactlyTheLiveUnpausedJobsOfItsRunner) {
    host->SetTimeScale(0.5f);
    Steps(1);
    CallbackManager::Update(); // takes the frame's times: scaled 0.125, unscaled 0.25
    const float scaled = CallbackManager::deltaTime();
    const float unscaled = CallbackManager::unscaledDeltaTime();
    ASSERT_NE(scaled, unscaled);

    // Runner values next to the pass's own in every byte bit, so no neighbouring flag or
    // field may leak into the runner test; kinds 0 and 4 call with the tick's time.
    const std::array<uint8_t, 9> runners = {0, 1, 2, 3, 4, 64, 128, 254, 255};
    const std::array<uint8_t, 2> passes = {CallbackManager::RUNNER_TYPE_LATE_UPDATE, 255};
    std::vector<Flags> cases;
    for (uint8_t runner : runners)
        for (int bits = 0; bits < 32; ++bits)
            cases.push_back({runner, (bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0,
                             (bits & 16) != 0 ? BaseJob::WORKER_TYPE_ONCE_CALL : BaseJob::WORKER_TYPE_UPDATE});

    for (uint8_t pass : passes) {
        CallbackManager::Update();
        Receiver journal;
        std::vector<JobCancellationToken> tokens;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const Flags& c = cases[i];
            JobCancellationToken token =
                c.kind == BaseJob::WORKER_TYPE_UPDATE
                    ? CallbackManager::OnUpdate(&journal, static_cast<int>(i), c.unscaled, c.persistent, c.runner)
                    : CallbackManager::CallOnce(&journal, static_cast<int>(i), c.unscaled, c.persistent, c.runner);
            token.runningJob->IsPaused = c.paused;
            // A job that is not live but still inside the live region, as one ended earlier
            // in the same pass would be.
            token.runningJob->IsActive = c.active;
            tokens.push_back(token);
        }
        CallbackManager::BaseWorker().Invoke(pass);

        std::vector<Call> expected;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const Flags& c = cases[i];
            if (c.active && !c.paused && c.runner == pass)
                expected.push_back(
                    {CallbackManager::CurrentFrame(), static_cast<int>(i), c.unscaled ? unscaled : scaled});
        }
        EXPECT_EQ(journal.calls, expected) << "pass of runner " << int{pass};
        // Leave no job marked live without a pass behind it for the next round.
        for (JobCancellationToken& token : tokens) {
            if (!token.IsRunning()) continue;
            token.runningJob->IsActive = true;
            token.Cancel();
        }
    }
}

// Receivers of many classes, so the per-class answer of "is this an engine object, and where"
// is looked up for each class more than once and slots of any lookup table are shared.
class PlainBase : public ICallbackReceiver {
public:
    int calls = 0;
};

template <int N> class PlainKind : public PlainBase {
public:
    void OnCallback(int, float) override { ++calls; }
};

// An engine component with the interface as its second base, so the interface and the object
// lie at different places inside it.
class Padding {
public:
    virtual ~Padding() = default;
    std::array<char, 40> bytes{};
};

template <int N> class ComponentKind : public Engine::Behaviour, public Padding, public ICallbackReceiver {
public:
    explicit ComponentKind(int* calls) : calls_(calls) {}
    void OnCallback(int, float) override { ++*calls_; }

private:
    int* calls_;
};

template <int N> struct Kinds {
    static void Make(std::vector<std::unique_ptr<PlainBase>>& plain, std::vector<ICallbackReceiver*>& parts,
                     std::vector<Engine::SceneObject*>& owners, int* componentCalls) {
        if constexpr (N > 0) {
            Kinds<N - 1>::Make(plain, parts, owners, componentCalls);
            plain.push_back(std::make_unique<PlainKind<N>>());
            Engine::SceneObject* owner = Engine::SceneObject::Create("Receiver " + std::to_string(N));
            parts.push_back(owner->AddComponent<ComponentKind<N>>(componentCalls));
            owners.push_back(owner);
        }
    }
};

TEST_F(SchedulerTest, JobsOfEveryReceiverClassKeepCheckingWhetherTheirReceiverLives) {
    std::vector<std::unique_ptr<PlainBase>> plain;
    std::vector<ICallbackReceiver*> components;
    std::vector<Engine::SceneObject*> owners;
    int componentCalls = 0;
    Kinds<80>::Make(plain, components, owners, &componentCalls);

    // Each receiver re-armed many times, classes interleaved.
    std::vector<JobCancellationToken> plainJobs, componentJobs;
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < plain.size(); ++i) {
            plainJobs.push_back(CallbackManager::OnUpdate(plain[i].get(), 0));
            componentJobs.push_back(CallbackManager::OnUpdate(components[i], 0));
        }
    }
    Steps(1);
    EXPECT_EQ(componentCalls, static_cast<int>(componentJobs.size()));

    // Every other component goes; only its jobs end, without a call.
    for (std::size_t i = 0; i < owners.size(); i += 2)
        Engine::DestroyNow(owners[i]);
    componentCalls = 0;
    Steps(1);
    int expectedCalls = 0;
    for (std::size_t job = 0; job < componentJobs.size(); ++job) {
        const bool gone = job % owners.size() % 2 == 0;
        EXPECT_EQ(componentJobs[job].IsRunning(), !gone) << "job " << job;
        if (!gone) ++expectedCalls;
    }
    EXPECT_EQ(componentCalls, expectedCalls);
    for (const JobCancellationToken& token : plainJobs)
        EXPECT_TRUE(token.IsRunning());
    for (const auto& receiver : plain)
        EXPECT_EQ(receiver->calls, 6);
}

TEST_F(SchedulerTest, AReceiverHandleTellsPlainReceiversComponentsAndNone) {
    Engine::SceneObject* owner = Engine::SceneObject::Create("Receiver");
    int calls = 0;
    ICallbackReceiver* component = owner->AddComponent<ComponentKind<0>>(&calls);
    PlainKind<0> plainReceiver;

    const ReceiverRef none;
    const ReceiverRef null(nullptr);
    const ReceiverRef plainRef(&plainReceiver);
    const ReceiverRef componentRef(component);
    EXPECT_EQ(none.Get(), nullptr);
    EXPECT_EQ(null.Get(), nullptr);
    EXPECT_EQ(plainRef.Get(), &plainReceiver);
    EXPECT_EQ(componentRef.Get(), component);

    // A job given no receiver ends at its first tick without a call.
    JobCancellationToken token = CallbackManager::OnUpdate(nullptr, 1);
    Steps(1);
    EXPECT_FALSE(token.IsRunning());

    Engine::DestroyNow(owner);
    EXPECT_EQ(componentRef.Get(), nullptr);
    EXPECT_EQ(plainRef.Get(), &plainReceiver);
}

} // namespace
} // namespace SchedulerTests
