/*
 * These tests drive scene loads and unloads through a host, one Step per frame, and read what
 * happened from a journal of component callbacks and scene notifications. A request only queues
 * work: an additive load or an unload takes two steps with progress 0.5 in between, while a single
 * load finishes in one. Take() hands over the lines so far and empties the journal, so tests call
 * it to discard setup noise before the part they compare. Scene names and build indexes refer to
 * the table set in SetUp.
 */
#include "Engine/HostTestSupport.h"

#include "Engine/objects/Find.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/Transform.h"
#include "Engine/routines/Routine.h"
#include "Engine/scenes/Scenes.h"

using Engine::PendingOperation;
using Engine::LoadMode;
using Engine::Scene;
using Engine::SceneObject;
using Engine::Scenes;
using HostTests::HostTest;
using HostTests::Journal;
using HostTests::Recorder;

namespace {

class SceneLoadingTest : public HostTest {
protected:
    // The table, builders and handlers must be in place before Boot, because booting already loads
    // the startup scene. The step and Take() afterwards let each test begin with "Startup" loaded
    // and an empty journal.
    void SetUp() override {
        HostTest::SetUp();
        // Position is the build index, from 0: "Loading" is 2 and "Intro" is 3. "Intro" gets no
        // builder here; the test that uses it registers its own.
        Scenes::SetBuildTable({"Startup", "Logo", "Loading", "Intro", "MainMenu"});
        for (const char* name : {"Startup", "Logo", "Loading", "MainMenu"}) {
            // The name is captured by value because the builder runs long after the loop variable
            // is gone. Each scene gets one root object with one recorder, which the root and
            // recorder counts in the tests rely on.
            Scenes::Register(name, [this, name] { AddRecorder(*SceneObject::Create(name), name)->recordFrames = false; });
        }
        Scenes::AddLoadedHandler([this](Scene scene, LoadMode mode) {
            journal.push_back("loaded:" + scene.Name() + (mode == LoadMode::Single ? ":single" : ":additive"));
        });
        Scenes::AddUnloadedHandler([this](Scene scene) { journal.push_back("unloaded:" + scene.Name()); });
        host->Boot();
        host->Step(0.25f);
        Take();
    }
};

// The scene cannot be found by name at half progress; it appears only when the load completes.
TEST_F(SceneLoadingTest, AdditiveLoadReportsProgressAndIsDoneAfterItsFrames) {
    PendingOperation load = Scenes::LoadAdditive("Loading");
    EXPECT_FALSE(load.IsDone());
    EXPECT_EQ(load.Progress(), 0.0f);
    host->Step(0.25f);
    EXPECT_FALSE(load.IsDone());
    EXPECT_EQ(load.Progress(), 0.5f);
    EXPECT_FALSE(Scenes::ByName("Loading").IsValid());
    Take();

    host->Step(0.25f);
    EXPECT_TRUE(load.IsDone());
    const Journal lines = Take();
    // Built, woken and announced, then started in the same frame.
    ASSERT_GE(lines.size(), 4u);
    // Only the first four lines matter, whatever else the frame recorded. The size check must come
    // first, as the iterator range would otherwise run past the end.
    EXPECT_EQ(Journal(lines.begin(), lines.begin() + 4),
              (Journal{"Loading:Awake", "Loading:OnEnable", "loaded:Loading:additive", "Loading:Start"}));
    Scene loading = Scenes::ByName("Loading");
    EXPECT_TRUE(loading.IsLoaded());
    EXPECT_EQ(loading.BuildIndex(), 2);
    EXPECT_EQ(Scenes::Active().Name(), "Startup"); // additive loads leave the active scene
    EXPECT_EQ(Scenes::LoadedCount(), 2);
}

TEST_F(SceneLoadingTest, BuilderObjectsWakeOnlyOnceTheWholeSceneIsBuilt) {
    Scenes::Register("Intro", [this] {
        Recorder* first = AddRecorder(*SceneObject::Create("First"), "first");
        first->recordFrames = false;
        first->onAwake = [this](Recorder&) {
            // Three recorders means the startup scene's, this one and the second. Had this object
            // woken as soon as it was created, there would be two and the line would read
            // "sees:nothing".
            journal.push_back(Engine::FindComponents<Recorder>().size() >= 3 ? "sees:second" : "sees:nothing");
        };
        AddRecorder(*SceneObject::Create("Second"), "second");
        // Runs inside the builder, after both objects exist, and shows that creation alone wakes
        // nothing here.
        EXPECT_FALSE(first->HasAwoken());
    });
    Scenes::LoadAdditive(3);
    host->Step(0.25f);
    host->Step(0.25f);
    const Journal lines = Take();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "first:Awake");
    EXPECT_EQ(lines[1], "sees:second");
}

// The old scenes are torn down in the order they were loaded, each announced after its objects'
// OnDestroy, and the new scene is built only then. The keeper leaves no line in that sequence
// because it sits in a scene that the load passes over.
TEST_F(SceneLoadingTest, SingleLoadReplacesEverySceneButTheKeptOne) {
    SceneObject* keeper = SceneObject::Create("Keeper");
    AddRecorder(*keeper, "keeper")->recordFrames = false;
    Scenes::KeepAcrossLoads(*keeper);
    Scenes::LoadAdditive("Loading");
    host->Step(0.25f);
    host->Step(0.25f);
    Take();

    PendingOperation load = Scenes::Load(1);
    EXPECT_FALSE(load.IsDone());
    host->Step(0.25f);
    EXPECT_TRUE(load.IsDone());
    const Journal lines = Take();
    EXPECT_EQ(Journal(lines.begin(), lines.begin() + 10),
              (Journal{"Startup:OnDisable", "Startup:OnDestroy", "unloaded:Startup", "Loading:OnDisable",
                       "Loading:OnDestroy", "unloaded:Loading", "Logo:Awake", "Logo:OnEnable", "loaded:Logo:single",
                       "Logo:Start"}));
    EXPECT_EQ(Scenes::Active().Name(), "Logo");
    // The kept scene is not part of the count, although its objects can still be found by
    // component.
    EXPECT_EQ(Scenes::LoadedCount(), 1);
    EXPECT_TRUE(keeper->IsAlive());
    EXPECT_EQ(keeper->GetScene(), Scenes::KeptAcrossLoads());
    EXPECT_EQ(Engine::FindComponents<Recorder>().size(), 2u); // kept scene is searched too
}

// The single load is requested last but finishes in the first step, so it is announced first and
// does not cancel the additive loads queued before it. Those follow in request order.
TEST_F(SceneLoadingTest, EveryLoadRaisesTheLoadedNotification) {
    Scenes::LoadAdditive(2);
    Scenes::LoadAdditive("MainMenu");
    Scenes::Load("Logo");
    for (int i = 0; i < 3; ++i) host->Step(0.25f);
    Journal loaded;
    for (const std::string& line : Take()) {
        // A reverse search limited to position 0 is a prefix test; it filters out the component
        // callbacks.
        if (line.rfind("loaded:", 0) == 0) loaded.push_back(line);
    }
    EXPECT_EQ(loaded, (Journal{"loaded:Logo:single", "loaded:Loading:additive", "loaded:MainMenu:additive"}));
}

TEST_F(SceneLoadingTest, UnloadDestroysTheSceneObjectsWithProgress) {
    Scenes::LoadAdditive("Loading");
    host->Step(0.25f);
    host->Step(0.25f);
    std::vector<SceneObject*> roots;
    Scenes::ByName("Loading").CollectRoots(roots);
    ASSERT_EQ(roots.size(), 1u);
    // A Ref turns false when its object is destroyed, so it can be asked after the unload, when
    // the raw pointer could no longer be used.
    Engine::Ref<SceneObject> overlay(roots[0]);
    Take();
    PendingOperation unload = Scenes::Unload("Loading");
    host->Step(0.25f);
    EXPECT_EQ(unload.Progress(), 0.5f);
    EXPECT_TRUE(overlay);
    host->Step(0.25f);
    EXPECT_TRUE(unload.IsDone());
    EXPECT_EQ(Take(), (Journal{"Loading:OnDisable", "Loading:OnDestroy", "unloaded:Loading"}));
    EXPECT_FALSE(overlay);
    EXPECT_FALSE(Scenes::ByName("Loading").IsValid());
}

// A refused request answers an empty operation, which counts as done, so code that waits on it
// does not hang.
TEST_F(SceneLoadingTest, RefusedRequestsAreLoggedAndAnswerADoneOperation) {
    struct Case {
        const char* what;
        std::function<PendingOperation()> request;
    };
    // The table has five entries, so index 9 is outside it. "Logo" is in the table but not loaded,
    // and "Startup" is the one scene loaded at this point.
    const Case cases[] = {
        {"unknown name", [] { return Scenes::LoadAdditive("Nowhere"); }},
        {"index outside the table", [] { return Scenes::Load(9); }},
        {"unload of a name not loaded", [] { return Scenes::Unload("Logo"); }},
        {"unload of the last scene", [] { return Scenes::Unload("Startup"); }},
    };
    for (const Case& c : cases) {
        // Cleared per case, so a message from an earlier refusal cannot satisfy a later check.
        Engine::Log::ClearCaptured();
        PendingOperation operation = c.request();
        EXPECT_TRUE(operation.IsEmpty()) << c.what;
        EXPECT_TRUE(operation.IsDone()) << c.what;
        EXPECT_FALSE(Engine::Log::Captured().empty()) << c.what;
    }
    // A load wrongly queued by Load(9) or an unload would need a frame to act, so the count is
    // checked after one.
    host->Step(0.25f);
    EXPECT_EQ(Scenes::LoadedCount(), 1);
}

// The second request is made one frame after the first, so after the second step just the older
// instance exists and can be captured by name. The third step completes the newer one, and the
// same name then answers that. With "Startup" this makes three scenes.
TEST_F(SceneLoadingTest, ByNameAnswersTheNewestInstanceAndUnloadTakesIt) {
    Scenes::LoadAdditive("Loading");
    host->Step(0.25f);
    Scenes::LoadAdditive("Loading");
    host->Step(0.25f);
    const Scene older = Scenes::ByName("Loading");
    host->Step(0.25f);
    const Scene newer = Scenes::ByName("Loading");
    EXPECT_NE(older, newer);
    EXPECT_EQ(Scenes::LoadedCount(), 3);
    Scenes::Unload("Loading");
    host->Step(0.25f);
    host->Step(0.25f);
    EXPECT_FALSE(newer.IsValid());
    EXPECT_TRUE(older.IsLoaded());
    EXPECT_EQ(Scenes::ByName("Loading"), older);
}

TEST_F(SceneLoadingTest, RootObjectsMoveBetweenScenesAndFillTheCallersList) {
    Scenes::LoadAdditive("Loading");
    host->Step(0.25f);
    host->Step(0.25f);
    const Scene loading = Scenes::ByName("Loading");
    // Three entries are put in beforehand to show that CollectRoots replaces the list's content
    // instead of appending: the size afterwards is 1, not 4.
    std::vector<SceneObject*> roots{nullptr, nullptr, nullptr};
    loading.CollectRoots(roots);
    ASSERT_EQ(roots.size(), 1u);
    SceneObject* panel = roots[0];
    SceneObject* child = SceneObject::Create("Child", panel->GetTransform());

    // A child cannot be moved by itself, since its scene follows from its root. Moving the panel
    // takes the child along.
    EXPECT_FALSE(Scenes::MoveToScene(*child, Scenes::Active()));
    ASSERT_TRUE(Scenes::MoveToScene(*panel, Scenes::Active()));
    EXPECT_EQ(panel->GetScene(), Scenes::Active());
    EXPECT_EQ(child->GetScene(), Scenes::Active());
    EXPECT_EQ(loading.RootCount(), 0u);

    Scenes::Unload(loading);
    host->Step(0.25f);
    host->Step(0.25f);
    EXPECT_TRUE(panel->IsAlive()); // it left the unloaded scene in time
    // The startup scene's own root plus the panel; the child is not a root and is not counted.
    EXPECT_EQ(Scenes::Active().RootCount(), 2u);
}

// An invalid scene is refused as the active one. Changing the active scene redirects new objects
// but leaves the order of At() as loaded, and an index past the end answers an invalid scene.
TEST_F(SceneLoadingTest, ActiveSceneReceivesNewObjects) {
    Scenes::LoadAdditive("Loading");
    host->Step(0.25f);
    host->Step(0.25f);
    EXPECT_FALSE(Scenes::SetActive(Scene()));
    ASSERT_TRUE(Scenes::SetActive(Scenes::ByName("Loading")));
    SceneObject* object = SceneObject::Create("New");
    EXPECT_EQ(object->GetScene().Name(), "Loading");
    EXPECT_EQ(Scenes::At(0).Name(), "Startup");
    EXPECT_EQ(Scenes::At(1).Name(), "Loading");
    EXPECT_FALSE(Scenes::At(2).IsValid());
}

// The load is requested in the first step, inside Start, and the line records whether the scene is
// already usable when the wait ends.
Engine::Routine AwaitLoad(Journal* journal) {
    PendingOperation load = Scenes::LoadAdditive("MainMenu");
    co_await load;
    journal->push_back(std::string("resumed:") + (Scenes::ByName("MainMenu").IsLoaded() ? "loaded" : "not loaded"));
}

// The first step brings the load to half. The line must then be among those of the second step,
// the one that completes it; its place among the scene's own callbacks is left open.
TEST_F(SceneLoadingTest, ARoutineAwaitingALoadResumesInTheFrameItCompletes) {
    host->Routines().Start(AwaitLoad(&journal));
    host->Step(0.25f);
    Take();
    host->Step(0.25f);
    const Journal lines = Take();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "resumed:loaded"), lines.end());
}

// Holding a Ref makes a routine that outlives its recorder fail visibly rather than touch freed
// memory.
Engine::Routine TouchEveryFrame(Engine::Ref<Recorder> recorder) {
    for (;;) {
        recorder->recordFrames = false; // throws once the recorder is gone
        co_await Engine::NextFrame{};
    }
}

// The latecomer starts in the active scene and is moved by a callback that fires while the target
// scene is being unloaded. The unload must still destroy it and stop the routine its component
// started.
TEST_F(SceneLoadingTest, AnObjectMovedIntoAnUnloadingSceneTakesItsRoutinesWithIt) {
    Scenes::LoadAdditive("Loading");
    host->Step(0.25f);
    host->Step(0.25f);
    std::vector<SceneObject*> roots;
    Scene loading = Scenes::ByName("Loading");
    loading.CollectRoots(roots);
    ASSERT_EQ(roots.size(), 1u);
    SceneObject* latecomer = SceneObject::Create("Latecomer");
    Recorder* busy = AddRecorder(*latecomer, "busy");
    busy->recordFrames = false;
    busy->StartRoutine(TouchEveryFrame(busy));
    EXPECT_EQ(host->Routines().Count(), 1u);
    // Joins the scene after its own objects were destroyed: it goes without callbacks.
    roots[0]->GetComponent<Recorder>()->onDestroy = [&](Recorder&) { Scenes::MoveToScene(*latecomer, loading); };
    Scenes::Unload("Loading");
    host->Step(0.25f);
    host->Step(0.25f);
    EXPECT_FALSE(Scenes::ByName("Loading").IsValid());
    EXPECT_EQ(host->Routines().Count(), 0u);
    // One more frame would resume a routine left behind; its dead Ref would throw, and the
    // scheduler would log the message searched for below.
    host->Step(0.25f);
    EXPECT_FALSE(Engine::Log::Contains("destroyed or missing"));
}

} // namespace
