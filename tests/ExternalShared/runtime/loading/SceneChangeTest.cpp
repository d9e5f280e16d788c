/*
 * Runs whole scene changes through GameManager::LoadLevel and checks what happened against a
 * journal of short text lines kept by the fixture. A test usually sets its switches, calls
 * StartAt(1) to begin in the scene "Logo", requests a level and lets RunChange step frames until
 * the change has ended, with -1 as the failing result. Build index 1 is "Logo", 2 the overlay
 * "Loading", 4 "MainMenu" and 5 "GameScene". Two tests skip LoadLevel and start single preload
 * routines on the CoroutineHandler to count their frames. The last part repeats a change with
 * pooled objects in the old scene, once with the pools emptied on the way and once without.
 */
#include "LoadingFixture.h"

#include <algorithm>

#include "Engine/core/Log.h"
#include "Engine/objects/Templates.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"
#include "ExternalShared/runtime/pools/management/BaseBehaviourPoolable.h"
#include "ExternalShared/runtime/pools/management/ObjectPool.h"
#include "ExternalShared/runtime/routines/CoroutineHandler.h"

namespace LoadingTests {

using CallbackManagement::CallbackManager;
using Lines = std::vector<std::string>;

class CountingReceiver : public CallbackManagement::ICallbackReceiver {
public:
    void OnCallback(int, float) override { ++calls; }
    int calls = 0;
};

TEST_F(LoadingTest, CompleteChangeRunsEveryStepInOrder) {
    withOverlayParts = true;
    StartAt(1);
    HoldStorageObject();
    // Both probes complete inside their own preload call, so the journal below shows them in table
    // order and in the same frame, "@8" for each.
    LoadingHandler::SetIPreloadSingletons(
        LoadingHandler::PreloadTable{AddDataProbe("colors"), AddDataProbe("maps")});
    // One receiver serves both registrations, so a difference in their fate can only come from the
    // plain or the persistent form.
    CountingReceiver receiver;
    auto doomed = CallbackManager::OnUpdate(&receiver, 0);
    auto kept = CallbackManager::OnUpdatePersistent(&receiver, 0);
    // Puts a factor in place that the change has to remove. Without it, the later checks for a
    // time scale of 1 and zero modifiers would pass with nothing cleared.
    GameManager::AddTimeScaleModifier(10, 0.5f);
    // While the target preloads, the previous scene is gone and the overlay still up.
    bool previousGone = false;
    bool overlayUp = false;
    // Runs while the target preloads and only samples state. The two flags start false, so the
    // expectations at the end also fail if the hook is never reached.
    preloadHook = [&] {
        previousGone = !Engine::Scenes::ByName("Logo").IsValid();
        overlayUp = Engine::Scenes::ByName("Loading").IsLoaded();
    };

    GameManager::LoadLevel(4);
    // These three checks come before any frame is stepped: the plain update job has to be stopped,
    // and the loading state set, inside LoadLevel itself.
    EXPECT_FALSE(doomed.IsRunning());
    EXPECT_TRUE(kept.IsRunning());
    EXPECT_TRUE(LoadingHandler::IsLoading());
    ASSERT_NE(RunChange(), -1);

    // The order is the contract here. The old scene 1 is unloaded before anything of the target is
    // preloaded, and the overlay 2 goes last, after the panel has finished. The target has three
    // preloads, menu, hidden and shop, and progress is reported after each: 1/3 prints as
    // 0.333333, 2/3 as 0.666667, then 1.
    const Lines expected = {
        "level load started",
        "panel initialize loading",
        "panel initialize done loading",
        "prewarm overlay singleton",
        "activated 2",
        "storage saved",
        "unloaded 1",
        "preload overlay",
        "before level loaded",
        "progress 0 colors",
        "singleton colors @8",
        "progress 0 maps",
        "singleton maps @8",
        "progress 0 loading",
        "progress 0.5 loading",
        "progress 1 loading",
        "preload menu",
        "progress 0.333333 loading",
        "preload hidden",
        "progress 0.666667 loading",
        "preload shop",
        "progress 1 loading",
        "prewarm menu singleton",
        "activated 4",
        "loaded 4",
        "panel finish loading",
        "panel finish done loading",
        "unloaded 2",
    };
    EXPECT_EQ(Journal(), expected);
    EXPECT_TRUE(previousGone);
    EXPECT_TRUE(overlayUp);
    EXPECT_EQ(LoadingHandler::Interface(), panel);
    EXPECT_FLOAT_EQ(GameManager::CurrentTimeScale(), 1.0f);
    EXPECT_EQ(GameManager::TimeScaleModifiers().Count(), 0);
    EXPECT_TRUE(kept.IsRunning());

    // A few more frames show that the end state holds: one loaded scene, with neither the overlay
    // nor the old scene left.
    Steps(3);
    EXPECT_EQ(Engine::Scenes::Active().Name(), "MainMenu");
    EXPECT_EQ(Engine::Scenes::LoadedCount(), 1);
    EXPECT_FALSE(Engine::Scenes::ByName("Loading").IsValid());
    EXPECT_FALSE(Engine::Scenes::ByName("Logo").IsValid());
}

// Each data singleton starts only once the one before it completed: in the same frame when it
// completed inside its own preload call, else in the first routine pass after its completion
// (here: after `firstFrames` frames, completing between frames).
TEST_F(LoadingTest, DataSingletonsRunOneAfterAnother) {
    struct Case {
        int firstFrames;
        // Frames between the two starts. With firstFrames 1, the first probe completes after frame
        // start+1 and the second starts in the pass of start+2, so the gap is 2. With 3 it
        // completes after start+3 and the gap is 4. With 0 both start in the same frame.
        int gap;
    };
    for (Case c : {Case{0, 0}, Case{1, 2}, Case{3, 4}}) {
        SCOPED_TRACE(c.firstFrames);
        // The cases share one fixture object, so the lines and probes of the round before must go,
        // or the size check and the Tick loop would include them.
        Journal().clear();
        dataProbes.clear();
        auto first = AddDataProbe("first", c.firstFrames);
        auto second = AddDataProbe("second");
        LoadingHandler::SetIPreloadSingletons(LoadingHandler::PreloadTable{first, second});
        // Taken before the routine starts, because StartRoutine already runs it up to its first
        // wait: the first singleton is expected at this very frame number.
        const int start = host->FrameCount();
        Engine::RoutineHandle routine =
            CoroutineHandler::Instance()->StartRoutine(LoadingHandler::ProtoSync());
        // The limit of 10 passes turns a routine that never ends into a failed assertion instead
        // of a hang. The longest case needs the second start at pass 4, well within it.
        for (int i = 0; i < 10 && routine.IsRunning(); ++i) {
            host->Step(0.25f);
            // Ticking after the step makes a probe complete between two frames, so the routine can
            // notice it no earlier than the next pass.
            for (DataProbe* probe : dataProbes)
                probe->Tick();
        }
        ASSERT_FALSE(routine.IsRunning());
        ASSERT_EQ(Journal().size(), 2u);
        EXPECT_EQ(Journal()[0], "singleton first @" + std::to_string(start));
        EXPECT_EQ(Journal()[1], "singleton second @" + std::to_string(start + c.gap));
    }
}

// Frames a preload step takes, counted in routine passes until it has ended.
TEST_F(LoadingTest, PreloadStepsWithNothingToWaitForTakeOneFrame) {
    StartAt(1);
    const Engine::Scene logo = Engine::Scenes::Active();
    struct Case {
        const char* what;
        std::function<Engine::Routine()> make;
        int frames;
    };
    // The case without a table stands before those that install one, so this test has not set a
    // table when it runs. Moving it down would make it test something else.
    const std::vector<Case> cases = {
        {"scene without preloadable components", [&] { return LoadingHandler::Preload(logo); }, 1},
        {"no preload table", [] { return LoadingHandler::ProtoSync(); }, 1},
        {"empty preload table",
         [] {
             LoadingHandler::SetIPreloadSingletons(LoadingHandler::PreloadTable{});
             return LoadingHandler::ProtoSync();
         },
         1},
        {"table of singletons that complete at once",
         [this] {
             LoadingHandler::SetIPreloadSingletons(
                 LoadingHandler::PreloadTable{AddDataProbe("a"), AddDataProbe("b")});
             return LoadingHandler::ProtoSync();
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::RoutineHandle routine = CoroutineHandler::Instance()->StartRoutine(c.make());
        int frames = 0;
        // A routine that ended inside StartRoutine would give 0 frames, and one that never ends
        // stops at 5. Both differ from the expected 1.
        while (routine.IsRunning() && frames < 5) {
            host->Step(0.25f);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
    }
}

TEST_F(LoadingTest, APreloadThatDestroysALaterOneAtOnceDoesNotStopTheChange) {
    StartAt(1);
    // The hook fires during the first preload and destroys the owner of the second, "hidden",
    // before its turn. The size check keeps index 1 valid, but a failing ASSERT leaves only the
    // lambda, not the test.
    preloadHook = [this] {
        ASSERT_EQ(menuPreloads.size(), 3u);
        Engine::DestroyNow(&menuPreloads[1]->Owner());
    };
    GameManager::LoadLevel("MainMenu");
    EXPECT_NE(RunChange(), -1);
    // Zero entries prove that the destroyed preload was passed over, while RunChange above proves
    // that the ones around it still let the change end.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "preload hidden"), 0);
}

TEST_F(LoadingTest, PreloadsCompletingOneAfterAnotherReportThirds) {
    StartAt(1);
    // Keeps each menu preload pending until the test calls Complete, so progress can be watched
    // one completion at a time.
    menuPreloadsImmediate = false;
    GameManager::LoadLevel("MainMenu");
    // Waits for the target scene to bring its three probes. The limit of 40 frames makes a scene
    // that never arrives fail at the size check.
    for (int i = 0; i < 40 && menuPreloads.empty(); ++i)
        Steps(1);
    ASSERT_EQ(menuPreloads.size(), 3u);
    Steps(3);
    // Drops the earlier lines, among them the progress of other steps, so that the first three
    // entries afterwards are the reports of the three completions.
    Journal().clear();
    for (PreloadProbe* probe : menuPreloads) {
        ASSERT_TRUE(probe->pending);
        probe->Complete();
        Steps(1);
        // Holds even after the third completion: reporting full progress does not yet end the
        // change, which is why RunChange is still needed below.
        EXPECT_TRUE(LoadingHandler::IsLoading());
    }
    const Lines reported = {"progress 0.333333 loading", "progress 0.666667 loading", "progress 1 loading"};
    EXPECT_EQ(Lines(Journal().begin(), Journal().begin() + 3), reported);
    EXPECT_NE(RunChange(), -1);
}

TEST_F(LoadingTest, WithoutAPanelNothingIsReportedAndTheChangeEndsWithTheActivation) {
    withPanel = false;
    StartAt(1);
    int activatedAt = -1;
    // Records the frame in which the target becomes active. Index 4 is picked out because the
    // overlay is activated in the course of the same change.
    GameManager::OnSceneActivatedListeners().Add([&](int index) {
        if (index == 4) activatedAt = host->FrameCount();
    });
    GameManager::LoadLevel(4);
    ASSERT_NE(RunChange(), -1);
    EXPECT_EQ(activatedAt, host->FrameCount());
    EXPECT_EQ(LoadingHandler::Interface(), nullptr);
    // Equal sizes mean that leaving out the "progress" lines removed nothing, so none was written.
    EXPECT_TRUE(Without("progress").size() == Journal().size());
    EXPECT_EQ(Journal().back(), "unloaded 2");
}

TEST_F(LoadingTest, SaveBetweenSceneChangeFalseSavesNothing) {
    StartAt(1);
    // The same storage object leads to "storage saved" in the full change above, so its absence
    // here comes from the switch and not from having nothing to save.
    HoldStorageObject();
    LoadingHandler::SetSaveBetweenSceneChange(false);
    GameManager::LoadLevel(4);
    ASSERT_NE(RunChange(), -1);
    EXPECT_EQ(IndexOf("storage saved"), -1);
    // Shows that the change went on past the point where saving would have happened.
    EXPECT_NE(IndexOf("before level loaded"), -1);
}

TEST_F(LoadingTest, RequestDuringAChangeRaisesTheEventAndIsDropped) {
    StartAt(1);
    GameManager::LoadLevel(4);
    Steps(3);
    GameManager::LoadLevel(5);
    // The dropped request still overwrites the next scene ID at once, although the running change
    // goes on to scene 4. NextSceneID is therefore no proof of where a change will end.
    EXPECT_EQ(GameManager::NextSceneID(), 5);
    ASSERT_NE(RunChange(), -1);
    // Gives a request that had been queued instead of dropped enough frames to start and show up
    // in the journal.
    Steps(10);

    int started = 0;
    for (const auto& line : Journal())
        started += line == "level load started";
    EXPECT_EQ(started, 2);
    EXPECT_EQ(IndexOf("panel initialize loading"), 1);
    EXPECT_EQ(Engine::Scenes::Active().Name(), "MainMenu");
    EXPECT_FALSE(Engine::Scenes::ByName("GameScene").IsValid());
    EXPECT_EQ(IndexOf("loaded 5"), -1);
}

TEST_F(LoadingTest, SeveralTargetsFinishOnceAfterTheLast) {
    StartAt(1);
    GameManager::LoadLevel(std::vector<std::string>{"MainMenu", "GameScene"});
    ASSERT_NE(RunChange(), -1);
    Steps(3);

    // Each target is activated and reported loaded before the next one, and the panel finishes
    // once, after the last. Only the end of the journal is compared, since the steps before it are
    // covered by the full change.
    const Lines tail = {"prewarm menu singleton",
                        "activated 4",
                        "loaded 4",
                        "activated 5",
                        "loaded 5",
                        "panel finish loading",
                        "panel finish done loading",
                        "unloaded 2"};
    ASSERT_GE(Journal().size(), tail.size());
    EXPECT_EQ(Lines(Journal().end() - static_cast<std::ptrdiff_t>(tail.size()), Journal().end()), tail);
    // The last name in the list ends up active, while the earlier target stays loaded beside it.
    EXPECT_EQ(Engine::Scenes::Active().Name(), "GameScene");
    EXPECT_TRUE(Engine::Scenes::ByName("MainMenu").IsLoaded());
    EXPECT_FALSE(Engine::Scenes::ByName("Loading").IsValid());
}

TEST_F(LoadingTest, TargetTheEngineCannotLoadEndsTheChangeWithAnError) {
    struct Case {
        const char* what;
        std::function<void()> load;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"unknown name", [] { GameManager::LoadLevel("Nowhere"); }, "could not load the scene \"Nowhere\""},
        {"index outside the table", [] { GameManager::LoadLevel(9); },
         "could not load the scene at build index 9"},
        {"unknown name among several",
         [] {
             GameManager::LoadLevel(std::vector<std::string>{"MainMenu", "Nowhere"});
         },
         "could not load the scene \"Nowhere\""},
    };
    StartAt(1);
    // Every round closes with a successful load of scene 4, so the second and third failing
    // requests start from "MainMenu" instead of "Logo".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without clearing, the message of the first case would also satisfy the third, which
        // expects the same text.
        Engine::Log::ClearCaptured();
        Journal().clear();
        c.load();
        ASSERT_NE(RunChange(), -1);
        EXPECT_TRUE(Engine::Log::Contains(c.logged));
        EXPECT_EQ(IndexOf("panel finish loading"), -1);
        // A new request goes through.
        GameManager::LoadLevel(4);
        // This also shows that the failed change reset the loading state, because a request made
        // during a change is dropped.
        ASSERT_NE(RunChange(), -1);
        Steps(3);
        EXPECT_EQ(Engine::Scenes::Active().Name(), "MainMenu");
    }
}

TEST_F(LoadingTest, EmptyTargetListIsRefused) {
    StartAt(1);
    GameManager::LoadLevel(std::vector<int>{});
    // Checked right after the call with no frame stepped: the refusal comes before any loading
    // state is set, and the current scene stays.
    EXPECT_FALSE(LoadingHandler::IsLoading());
    EXPECT_TRUE(Engine::Log::Contains("without a target scene"));
    EXPECT_EQ(Engine::Scenes::Active().Name(), "Logo");
}

// The by-name form makes its target active before preloading it; the others preload while the
// overlay is still the active scene, so objects made by a preload land there.
TEST_F(LoadingTest, ActiveSceneWhilePreloadingDependsOnTheForm) {
    struct Case {
        const char* what;
        std::function<void()> load;
        const char* activeWhilePreloading;
    };
    const std::vector<Case> cases = {
        {"name", [] { GameManager::LoadLevel("MainMenu"); }, "MainMenu"},
        {"id", [] { GameManager::LoadLevel(4); }, "Loading"},
        {"names", [] { GameManager::LoadLevel(std::vector<std::string>{"MainMenu"}); }, "Loading"},
        {"ids", [] { GameManager::LoadLevel(std::vector<int>{4}); }, "Loading"},
    };
    StartAt(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string seen;
        // The hook refers to a string local to this round. It is replaced at the start of the next
        // round, before another change can call it.
        preloadHook = [&seen] { seen = Engine::Scenes::Active().Name(); };
        c.load();
        ASSERT_NE(RunChange(), -1);
        Steps(3);
        EXPECT_EQ(seen, c.activeWhilePreloading);
        EXPECT_EQ(Engine::Scenes::Active().Name(), "MainMenu");
    }
}

} // namespace LoadingTests

namespace LoadingTests {

// The change clears every time-scale factor in its middle, but what runs on the routine host
// and the persistent jobs goes on: a running factor interpolation writes its factor again.
TEST_F(LoadingTest, RoutinesAndPersistentInterpolationOutliveTheChange) {
    StartAt(1);
    int steps = 0;
    // The count is a reference parameter, so the coroutine keeps writing to the test's own
    // variable. That variable has to live until the routine is stopped at the end.
    auto counter = [](int& count) -> Engine::Routine {
        for (;;) {
            ++count;
            co_await Engine::NextFrame{};
        }
    };
    Engine::RoutineHandle routine = CoroutineHandler::Instance()->StartRoutine(counter(steps));
    // Starts at 1.0 and moves towards 0.5, so a value below 1.0 after the change means that the
    // interpolation has advanced.
    GameManager::LerpTimeModifier(7, 1.0f, 0.5f, 1000.0f);

    GameManager::LoadLevel(4);
    ASSERT_NE(RunChange(), -1);
    // The count at the end of the change is the baseline. Counting beyond it in the next two
    // frames shows that the routine is still stepped, not merely reported as running.
    const int atEnd = steps;
    Steps(2);

    EXPECT_TRUE(routine.IsRunning());
    EXPECT_GT(steps, atEnd);
    bool hasValue = false;
    float value = 0.0f;
    GameManager::GetTimeScaleModifier(7, hasValue, value);
    EXPECT_TRUE(hasValue);
    EXPECT_LT(value, 1.0f);
    CoroutineHandler::Instance()->StopRoutine(routine);
}

} // namespace LoadingTests

namespace LoadingTests {

class PooledSpark : public BaseBehaviourPoolable {};

// Pooled objects of the old scene go with it. Whether or not the panel empties the pools once
// its fade-in covers the screen, the template stays cached and the next spawn is a live clone.
// Each round is a game of its own, so its pools start empty.
class PooledSceneChangeTest : public LoadingTest, public ::testing::WithParamInterface<bool> {};

// One object is still in use and one already returned when the scene goes, since a pool could
// wrongly hand out either. Afterwards both references must be empty, and two spawns must give two
// different live objects.
TEST_P(PooledSceneChangeTest, PooledObjectsOfTheOldSceneAreNeverHandedOutAgain) {
    using PoolManagement::ObjectPool;
    Engine::Templates::Register("Effects/Spark",
                                [](Engine::SceneObject& root) { root.AddComponent<PooledSpark>(); });
    const bool clearing = GetParam();
    panelAfterFadeIn = clearing ? std::function<void()>(&ObjectPool::ClearCache) : nullptr;
    StartAt(1);
    Engine::Ref<Engine::SceneObject> used = ObjectPool::Spawn("Effects/Spark", {});
    Engine::Ref<Engine::SceneObject> freed = ObjectPool::Spawn("Effects/Spark", {});
    freed->GetComponent<PooledSpark>()->Despawn(false);
    // Kept only to compare identity later: the cached template has to be the same object after the
    // change, in both variants.
    const Engine::SceneObject* source = ObjectPool::GetGameObject("Effects/Spark");

    GameManager::LoadLevel(4);
    ASSERT_NE(RunChange(), -1);
    Steps(3);
    ASSERT_EQ(used.Get(), nullptr);
    ASSERT_EQ(freed.Get(), nullptr);

    EXPECT_EQ(ObjectPool::GetGameObject("Effects/Spark"), source);
    Engine::SceneObject* first = ObjectPool::Spawn("Effects/Spark", {});
    Engine::SceneObject* second = ObjectPool::Spawn("Effects/Spark", {});
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->IsAlive() && first->OwnActive());
    EXPECT_TRUE(second->IsAlive() && second->OwnActive());
    EXPECT_EQ(first->GetScene().Name(), "MainMenu");
    ASSERT_NE(first->GetComponent<PooledSpark>(), nullptr);
    // The index tells the variants apart. An emptied pool numbers from 0 again, while a pool left
    // alone gives 1, so its bookkeeping outlived the objects it described.
    EXPECT_EQ(first->GetComponent<PooledSpark>()->PooledObject()->Index, clearing ? 0 : 1);
}

// The generator replaces the default numeric suffixes with readable ones. Test names allow only
// letters, digits and underscores, and each must be unique.
INSTANTIATE_TEST_SUITE_P(LoadingPanel, PooledSceneChangeTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("PanelClearsThePools")
                                               : std::string("PanelLeavesThePools");
                         });

} // namespace LoadingTests
