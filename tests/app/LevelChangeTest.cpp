// A level change of the booted game, from the logo scene to the main menu: what the change
// takes down and what it carries over.

#include "AppFixture.h"
#include "support/TempFolder.h"

#include "Engine/loop/Time.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"
#include "ExternalShared/runtime/pools/management/BaseBehaviourPoolable.h"
#include "ExternalShared/runtime/routines/CoroutineHandler.h"
#include "ExternalShared/runtime/routines/GameManager.h"

#include <fstream>

namespace AppTests {

using namespace CallbackManagement;

namespace {

// The main menu's place in the build order, which is what LoadLevel takes; the game scene is 5.
constexpr int kMainMenu = 4;

class CountingReceiver : public ICallbackReceiver {
public:
    int calls = 0;
    void OnCallback(int, float) override { ++calls; }
};

// Adds nothing of its own: it gives the spawned object the component through which it can be
// returned to its pool.
class PooledSpark : public BaseBehaviourPoolable {};

} // namespace

TEST_F(AppTest, LevelChangeEndsWithTheTargetActiveAndTheOverlayGone) {
    BootToLogo();
    GameManager::LoadLevel(kMainMenu);
    EXPECT_TRUE(LoadingHandler::IsLoading());

    // RunChange gives the number of frames the change took, or -1 if it did not end, so everything
    // after this line may rely on a finished change.
    ASSERT_NE(RunChange(), -1);
    EXPECT_FALSE(LoadingHandler::IsLoading());
    EXPECT_EQ(Engine::Scenes::Active().Name(), "MainMenu");
    EXPECT_EQ(Engine::Scenes::Active().BuildIndex(), kMainMenu);
    EXPECT_FALSE(Engine::Scenes::ByName("Logo").IsValid());
    EXPECT_EQ(TestLoadingPanel::initializeCount, 1);
    EXPECT_EQ(TestLoadingPanel::finishCount, 1);
    EXPECT_EQ(data->preloads, 1);
    // The overlay's unload was started as the change ended; the engine finishes it within a
    // few frames.
    for (int frame = 0; frame < 5 && Engine::Scenes::ByName("Loading").IsValid(); ++frame)
        Step();
    EXPECT_FALSE(Engine::Scenes::ByName("Loading").IsValid());
    EXPECT_EQ(Engine::Scenes::LoadedCount(), 1);
    EXPECT_FALSE(LoadingHandler::IsLoading());
    EXPECT_EQ(Engine::Scenes::Active().Name(), "MainMenu");
}

TEST_F(AppTest, LevelLoadCancelsOrdinaryJobsAndKeepsPersistentOnes) {
    BootToLogo();
    // One receiver for each job, because a receiver counts every call without looking at which job
    // made it.
    CountingReceiver ordinary, persistent, ordinaryDelayed, persistentDelayed;
    JobCancellationToken ordinaryToken = CallbackManager::OnUpdate(&ordinary, 0);
    JobCancellationToken persistentToken = CallbackManager::OnUpdatePersistent(&persistent, 0);
    CallbackManager::DelayedCallback(&ordinaryDelayed, 0, 1.0f);
    CallbackManager::DelayedCallbackPersistent(&persistentDelayed, 0, 1.0f);
    // Both repeating jobs must have run before the change; otherwise a count that stays the same
    // would not prove that the ordinary one was cancelled.
    Step();
    ASSERT_GT(ordinary.calls, 0);
    ASSERT_GT(persistent.calls, 0);

    GameManager::LoadLevel(kMainMenu);
    // Read after the request but before the next frame. From here the ordinary job may not run
    // even once more, so its count is compared for equality.
    const int ordinaryAtRequest = ordinary.calls;
    const int persistentAtRequest = persistent.calls;
    ASSERT_NE(RunChange(), -1);
    Step(70); // past the delayed jobs' second

    EXPECT_EQ(ordinary.calls, ordinaryAtRequest);
    EXPECT_FALSE(ordinaryToken.IsRunning());
    EXPECT_EQ(ordinaryDelayed.calls, 0);
    // The 70 steps alone account for 70 calls; asking for more than that shows that the job also
    // ran during the change. From a count of 1 at the request, at least 72 are needed.
    EXPECT_GT(persistent.calls, persistentAtRequest + 70);
    EXPECT_TRUE(persistentToken.IsRunning());
    EXPECT_EQ(persistentDelayed.calls, 1);
    // The job outlives scene changes and holds a pointer to a local receiver, so it has to be
    // ended before the test returns.
    persistentToken.Cancel();
}

TEST_F(AppTest, StorageIsSavedBetweenScenes) {
    BootToLogo();
    HoldRecord();
    // The record exists in memory but not yet on disk, so the file found after the change must
    // have been written by it.
    ASSERT_FALSE(std::filesystem::exists(RecordFile()));

    GameManager::LoadLevel(kMainMenu);
    ASSERT_NE(RunChange(), -1);

    EXPECT_TRUE(std::filesystem::exists(RecordFile())) << RecordFile();
    EXPECT_EQ(StoredRecord::saves, 1);
    // The object in memory is still the one the game holds.
    EXPECT_EQ(StorageManager::Data<StoredRecord>()->Score, 42);
}

TEST_F(AppTest, TimeScaleIsOneAndEveryFactorClearedAfterTheChange) {
    BootToLogo();
    // The change is requested while game time stands still, so it has to get through without it.
    // Two factors are set because clearing just the first would leave a scale of 0.5 and not 1.
    GameManager::AddTimeScaleModifier(10, 0.0f);
    GameManager::AddTimeScaleModifier(-1, 0.5f);
    ASSERT_EQ(Engine::Time::TimeScale(), 0.0f);

    GameManager::LoadLevel(kMainMenu);
    ASSERT_NE(RunChange(), -1);

    EXPECT_TRUE(GameManager::TimeScaleModifiers().Empty());
    EXPECT_EQ(GameManager::CurrentTimeScale(), 1.0f);
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST_F(AppTest, RoutinesAndNamedInvocationsSurviveTheChange) {
    BootToLogo();
    int steps = 0;
    // The counter is passed as a parameter and not captured: a coroutine keeps its parameters in
    // its own frame, while captures live in the lambda object, which it does not keep alive.
    auto counter = [](int& count) -> Engine::Routine {
        for (;;) {
            ++count;
            co_await Engine::NextFrame{};
        }
    };
    Engine::RoutineHandle routine = CoroutineHandler::Instance()->StartRoutine(counter(steps));
    std::vector<std::string> fired;
    // The last argument chooses real time or game time. One of each is used, because the change
    // has to leave both kinds pending.
    CoroutineHandler::Invoke([&] { fired.push_back("real time"); }, 1.0f, "real", true);
    CoroutineHandler::Invoke([&] { fired.push_back("game time"); }, 1.0f, "game", false);
    CoroutineHandler::Invoke([&] { fired.push_back("cancelled"); }, 1.0f, "dropped", true);

    GameManager::LoadLevel(kMainMenu);
    const int frames = RunChange();
    ASSERT_NE(frames, -1);
    // All three invocations are due after 1 second. A slower change would let them fire on the
    // way, and the test could not show that they were carried over.
    ASSERT_LT(frames * Quabb::kFrameTime, 1.0f) << "the invocations must still be pending at the end";
    EXPECT_TRUE(fired.empty());
    const int atEnd = steps;
    // Cancelled after the change, which shows that a pending invocation can still be found by its
    // name.
    CoroutineHandler::CancelMethodInvoke("dropped");
    Step(70);

    EXPECT_TRUE(routine.IsRunning());
    EXPECT_GE(steps, atEnd + 70);
    EXPECT_EQ(fired, (std::vector<std::string>{"real time", "game time"}));
    // The routine loops without end and writes to a local counter, so it must be stopped before
    // that counter goes away.
    CoroutineHandler::Instance()->StopRoutine(routine);
}

// The panel empties the pools once it covers the screen; the templates stay cached, so the
// next spawn clones the same template into the new scene.
TEST_F(AppTest, PoolTemplatesSurviveWhileThePanelEmptiesThePools) {
    using PoolManagement::ObjectPool;
    Engine::Templates::Register("Effects/Spark",
                                [](Engine::SceneObject& root) { root.AddComponent<PooledSpark>(); });
    BootToLogo();
    // Held through a Ref, which reads as null once the object is destroyed, so it can be examined
    // after the change. The plain pointer to the second object is not touched again after that
    // point.
    Engine::Ref<Engine::SceneObject> used = ObjectPool::Spawn("Effects/Spark", Engine::Vector3{});
    Engine::SceneObject* freed = ObjectPool::Spawn("Effects/Spark", Engine::Vector3{});
    freed->GetComponent<PooledSpark>()->Despawn(false);
    const Engine::SceneObject* source = ObjectPool::GetGameObject("Effects/Spark");
    ASSERT_NE(source, nullptr);
    // The pool counts the object in use as well as the returned one, so emptying it has to deal
    // with both to reach 0.
    ASSERT_EQ(ObjectPool::PoolOf(source)->Count(), 2);

    GameManager::LoadLevel(kMainMenu);
    ASSERT_NE(RunChange(), -1);

    EXPECT_EQ(used.Get(), nullptr);
    EXPECT_EQ(ObjectPool::CachedTemplateCount(), 1u);
    EXPECT_EQ(ObjectPool::GetGameObject("Effects/Spark"), source);
    EXPECT_EQ(ObjectPool::PoolOf(source)->Count(), 0);
    Engine::SceneObject* fresh = ObjectPool::Spawn("Effects/Spark", Engine::Vector3{});
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->IsAlive() && fresh->OwnActive());
    EXPECT_EQ(fresh->GetScene().Name(), "MainMenu");
}

// A change asked for the moment the previous one has ended finds the old overlay still
// unloading; the new change must put up and take down its own overlay and end in its target.
TEST_F(AppTest, ChangeRequestedAsThePreviousEndsRunsWhole) {
    BootToLogo();
    HoldRecord();
    GameManager::LoadLevel(kMainMenu);
    ASSERT_NE(RunChange(), -1);
    // The case under test exists just in these few frames; if the overlay were already gone, this
    // would be two ordinary changes in a row.
    ASSERT_TRUE(Engine::Scenes::ByName("Loading").IsValid()) << "the old overlay should still be unloading";

    GameManager::LoadLevel(5);
    EXPECT_TRUE(LoadingHandler::IsLoading());
    ASSERT_NE(RunChange(), -1);
    for (int frame = 0; frame < 5 && Engine::Scenes::LoadedCount() > 1; ++frame)
        Step();

    EXPECT_EQ(Engine::Scenes::Active().Name(), "GameScene");
    EXPECT_EQ(Engine::Scenes::LoadedCount(), 1);
    EXPECT_FALSE(Engine::Scenes::ByName("Loading").IsValid());
    EXPECT_FALSE(Engine::Scenes::ByName("MainMenu").IsValid());
    // Two changes, so two of each: a new change that reused the old overlay, or shared its ending,
    // would leave a count at 1.
    EXPECT_EQ(TestLoadingPanel::initializeCount, 2);
    EXPECT_EQ(TestLoadingPanel::finishCount, 2);
    EXPECT_EQ(data->preloads, 2);
    EXPECT_EQ(StoredRecord::saves, 2);
}

// A documents folder that cannot be made (a file stands in its place) fails the save between
// scenes, not the change.
TEST_F(AppTest, UnwritableDocumentsFolderDoesNotStopTheChange) {
    BootToLogo();
    HoldRecord();
    const TestSupport::TempFolder folder("app-test-blocker");
    const std::filesystem::path blocker = folder / "blocker";
    { std::ofstream(blocker) << "not a folder"; }
    // The new path lies below an ordinary file, so no folder can be created there and the save has
    // to fail.
    Engine::Paths::SetPersistentDataPath((blocker / "data").string());

    GameManager::LoadLevel(kMainMenu);
    const int frames = RunChange();

    ASSERT_NE(frames, -1);
    EXPECT_EQ(Engine::Scenes::Active().Name(), "MainMenu");
    EXPECT_EQ(StorageManager::Data<StoredRecord>()->Score, 42) << "the object in memory is kept";
}

} // namespace AppTests
