/*
 * Drives a host by hand, one Step per frame with a chosen delta, and checks the order of
 * callbacks, the time values and what happens around startup, pause, quit and teardown. Recorders
 * write a line per callback into the shared journal, and Take hands over the lines gathered so far
 * and empties it. A Take before a Step therefore drops the Awake and OnEnable lines of the setup.
 * Only one host can exist at a time, so tests that reset the fixture's host put a new one back
 * before they end.
 */
#include "Engine/HostTestSupport.h"

#include "Engine/loop/Time.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/ObjectTable.h"
#include "Engine/objects/Templates.h"
#include "Engine/routines/Routine.h"
#include "Engine/scenes/Scenes.h"
#include "support/CountingAllocator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <thread>

using Engine::SceneObject;
using Engine::Time;
using HostTests::HostTest;
using HostTests::Journal;
using HostTests::Recorder;

namespace {

// Waits before it writes, so the first step, which runs inside StartRoutine, leaves no line. The
// journal is held by pointer and must outlive the routine.
Engine::Routine EachFrame(Journal* journal) {
    for (;;) {
        co_await Engine::NextFrame{};
        journal->push_back("routine:frame");
    }
}

Engine::Routine EachFixedStep(Journal* journal) {
    for (;;) {
        co_await Engine::NextFixedStep{};
        journal->push_back("routine:fixed");
    }
}

using FrameLoopTest = HostTest;

TEST_F(FrameLoopTest, OneFrameRunsFixedStepsStartUpdateRoutinesLateUpdateInThatOrder) {
    // A quarter has an exact float value, so a frame of 0.5 holds exactly two steps with no
    // remainder to carry.
    host->SetFixedDeltaTime(0.25f);
    SceneObject* object = SceneObject::Create("Object");
    Recorder* first = AddRecorder(*object, "a");
    AddRecorder(*SceneObject::Create("Second"), "b");
    first->StartRoutine(EachFrame(&journal));
    first->StartRoutine(EachFixedStep(&journal));
    Take();

    // Not started yet in the first frame, so no fixed step reaches them.
    host->Step(0.5f);
    EXPECT_EQ(Take(), (Journal{"routine:fixed", "routine:fixed", "a:Start", "b:Start", "a:Update", "b:Update",
                               "routine:frame", "a:LateUpdate", "b:LateUpdate"}));
    host->Step(0.5f);
    // In each step the components' FixedUpdate calls come before the routines waiting for that
    // step. The Start lines are gone, since Start runs once.
    EXPECT_EQ(Take(), (Journal{"a:FixedUpdate", "b:FixedUpdate", "routine:fixed", "a:FixedUpdate", "b:FixedUpdate",
                               "routine:fixed", "a:Update", "b:Update", "routine:frame", "a:LateUpdate",
                               "b:LateUpdate"}));
}

TEST_F(FrameLoopTest, FixedStepsFollowScaledTime) {
    SceneObject* object = SceneObject::Create("Object");
    Recorder* recorder = AddRecorder(*object, "a");
    int fixedSteps = 0;
    float fixedDelta = 0.0f;
    recorder->recordFrames = false;
    recorder->onFixedUpdate = [&](Recorder&) {
        ++fixedSteps;
        // During a fixed step DeltaTime gives the length of the step, 0.02, not the 0.25 of the
        // frame.
        fixedDelta = Time::DeltaTime();
    };
    host->Step(0.25f); // 12 steps before it has started; 0.01 is carried over
    EXPECT_EQ(fixedSteps, 0);

    host->Step(0.25f); // 0.26 / 0.02
    EXPECT_EQ(fixedSteps, 13);
    EXPECT_EQ(fixedDelta, 0.02f);
    host->Step(0.25f); // 12.5 steps, 0.01 carried again
    EXPECT_EQ(fixedSteps, 25);

    Time::SetTimeScale(0.0f);
    // A scale of zero adds no time, and the 0.01 left over is less than one step. It is kept for
    // the next frame.
    host->Step(0.25f);
    EXPECT_EQ(fixedSteps, 25);

    Time::SetTimeScale(0.5f);
    host->Step(0.25f); // 0.125 scaled, plus 0.01 carried
    // 0.135 holds six whole steps of 0.02, and 25 + 6 = 31.
    EXPECT_EQ(fixedSteps, 31);
}

TEST_F(FrameLoopTest, NonFiniteDeltasAndTimeScalesCountAsNoTime) {
    int fixedSteps = 0;
    Recorder* recorder = AddRecorder(*SceneObject::Create("Object"), "a");
    recorder->recordFrames = false;
    recorder->onFixedUpdate = [&](Recorder&) { ++fixedSteps; };
    // An empty frame gets the recorder started. Without it no fixed step would reach the
    // component, and the zero counts below would prove nothing.
    host->Step(0.0f);
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float delta;
        float scale;
    };
    for (const Case c : {Case{inf, 1.0f}, Case{-inf, 1.0f}, Case{std::nanf(""), 1.0f}, Case{0.25f, inf},
                         Case{0.25f, std::nanf("")}}) {
        Time::SetTimeScale(c.scale);
        host->Step(c.delta); // would never finish its fixed steps
        EXPECT_EQ(Time::DeltaTime(), 0.0f);
        EXPECT_EQ(fixedSteps, 0);
    }
    EXPECT_EQ(Time::TimeSinceStart(), 0.0f);
    // Only the scaled clock stands still for a bad scale: two frames of 0.25 make 0.5, while the
    // three bad deltas add nothing to either clock.
    EXPECT_EQ(Time::UnscaledTime(), 0.5f); // the real time of the two frames with a bad scale
    Time::SetTimeScale(1.0f);
    host->Step(0.25f);
    // 0.25 / 0.02 gives 12 whole steps, so the bad frames left nothing in the carried remainder; a
    // carried 0.01 would have made it 13.
    EXPECT_EQ(fixedSteps, 12);
}

TEST_F(FrameLoopTest, TimeValuesOfAFrame) {
    Recorder* recorder = AddRecorder(*SceneObject::Create("Clock"), "a");
    // No frame has the number -1, so a callback that never ran would show.
    int frameInUpdate = -1, frameInLate = -1;
    recorder->onUpdate = [&](Recorder&) { frameInUpdate = Time::FrameCount(); };
    recorder->onLateUpdate = [&](Recorder&) { frameInLate = Time::FrameCount(); };
    Time::SetTimeScale(0.5f);
    host->Step(0.25f);
    host->Step(0.125f);
    EXPECT_EQ(Time::FrameCount(), 2);
    EXPECT_EQ(frameInUpdate, 2);
    EXPECT_EQ(frameInLate, 2);
    // DeltaTime belongs to the last frame alone, 0.125 * 0.5, while TimeSinceStart sums the scaled
    // frames: (0.25 + 0.125) * 0.5 = 0.1875.
    EXPECT_EQ(Time::DeltaTime(), 0.0625f);
    EXPECT_EQ(Time::UnscaledDeltaTime(), 0.125f);
    EXPECT_EQ(Time::TimeSinceStart(), 0.1875f);
    EXPECT_EQ(Time::UnscaledTime(), 0.375f);
    EXPECT_EQ(Time::RealTime(), 0.375f);

    host->Step(-1.0f); // a backwards clock counts as a zero frame
    EXPECT_EQ(Time::UnscaledDeltaTime(), 0.0f);
    EXPECT_EQ(Time::UnscaledTime(), 0.375f);

    EXPECT_EQ(Time::TargetFrameRate(), -1);
    Time::SetTargetFrameRate(60);
    EXPECT_EQ(Time::TargetFrameRate(), 60);
    EXPECT_EQ(Time::FixedDeltaTime(), 0.02f);
}

TEST_F(FrameLoopTest, AnExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    Recorder* thrower = AddRecorder(*SceneObject::Create("Thrower"), "a");
    AddRecorder(*SceneObject::Create("Next"), "b");
    thrower->onUpdate = [](Recorder&) { throw std::runtime_error("bad update"); };
    Take();
    host->Step(0.25f);
    // The recorder writes its line before it runs the hook, so a:Update is there although the hook
    // threw. The a:LateUpdate line shows that the throwing component is not dropped from the
    // frame.
    EXPECT_EQ(Take(), (Journal{"a:Start", "b:Start", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}));
    ASSERT_TRUE(Engine::Log::Contains("bad update", Engine::LogLevel::Exception));
    // The log entry carries the component that threw as its context.
    EXPECT_EQ(Engine::Log::Captured().back().context, thrower);
}

TEST_F(FrameLoopTest, WorkThatThrowsANonExceptionIsLoggedAndTheHostGoesOn) {
    AddRecorder(*SceneObject::Create("Steady"), "a")->recordFrames = false;
    // The thrown values here and below are two ints and a string literal. None derives from
    // std::exception, so a handler for that type alone would let them out of Boot or Step. Each
    // thrower is followed by a second entry of the same kind, which shows that the rest of the
    // list still runs.
    host->AddStartup(Engine::StartupWave::BeforeFirstScene, [] { throw 7; });
    host->AddStartup(Engine::StartupWave::BeforeFirstScene, [this] { journal.push_back("second startup"); });
    host->Boot();
    host->AddFrameHook(Engine::FramePhase::Render, [] { throw 1; });
    int hooked = 0;
    host->AddFrameHook(Engine::FramePhase::Render, [&] { ++hooked; });
    host->Post([] { throw "posted"; });
    host->Post([this] { journal.push_back("second post"); });
    host->Step(0.25f);
    host->Step(0.25f);
    // A hook stays registered after the one before it has thrown, so two frames give two calls.
    EXPECT_EQ(hooked, 2);
    EXPECT_EQ(host->FrameCount(), 2); // the first frame was finished, so the second one ran
    const Journal lines = Take();
    // Startup and posted work run once, even though two frames were stepped.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "second startup"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "second post"), 1);
    EXPECT_TRUE(Engine::Log::Contains("not an exception", Engine::LogLevel::Exception));
}

TEST_F(FrameLoopTest, StartupWavesSurroundTheFirstScene) {
    Engine::Scenes::SetBuildTable({"Startup"});
    Engine::Scenes::Register("Startup", [this] { AddRecorder(*SceneObject::Create("Manager"), "scene0"); });
    // The two waves are registered interleaved on purpose: the wave decides first, and the order
    // of registration only counts within a wave.
    host->AddStartup(Engine::StartupWave::AfterFirstScene, [this] { journal.push_back("after:1"); });
    host->AddStartup(Engine::StartupWave::BeforeFirstScene, [this] {
        journal.push_back("before:1");
        // Made before any scene exists; the first scene takes it over.
        AddRecorder(*SceneObject::Create("Early"), "early");
    });
    host->AddStartup(Engine::StartupWave::AfterFirstScene, [this] { journal.push_back("after:2"); });
    host->AddStartup(Engine::StartupWave::BeforeFirstScene, [this] { journal.push_back("before:2"); });
    host->Boot();
    // A second Boot must do nothing; otherwise the journal would hold every line twice.
    host->Boot();
    // A component added to an active object wakes inside the adding call, which is why the two
    // early lines fall between before:1 and before:2.
    EXPECT_EQ(Take(), (Journal{"before:1", "early:Awake", "early:OnEnable", "before:2", "scene0:Awake",
                               "scene0:OnEnable", "after:1", "after:2"}));
    host->Step(0.25f);
    EXPECT_EQ(Take(), (Journal{"early:Start", "scene0:Start", "early:Update", "scene0:Update", "early:LateUpdate",
                               "scene0:LateUpdate"}));
    std::vector<SceneObject*> roots;
    Engine::Scenes::Active().CollectRoots(roots);
    ASSERT_EQ(roots.size(), 2u);
    // Early was made before the scene's own Manager and stays ahead of it in the root order.
    EXPECT_EQ(roots[0]->Name(), "Early");
    EXPECT_EQ(Engine::Scenes::Active().Name(), "Startup");
}

TEST_F(FrameLoopTest, PauseAndQuitReachWokenComponentsOfActiveObjectsOnly) {
    // A disabled component still hears of pause and quit as long as its object is active. What
    // shuts out the hidden one is its inactive object.
    AddRecorder(*SceneObject::Create("A"), "a")->SetEnabled(false);
    SceneObject* hidden = SceneObject::Create("Hidden");
    AddRecorder(*hidden, "hidden");
    hidden->SetActive(false);
    AddRecorder(*SceneObject::Create("B"), "b");
    Take();

    host->SetPaused(true);
    host->SetPaused(true); // no change, nothing sent
    host->SetPaused(false);
    host->Quit();
    host->Quit();
    // Each change reaches all its receivers before the next one is sent, and the second Quit sends
    // nothing.
    EXPECT_EQ(Take(), (Journal{"a:Pause", "b:Pause", "a:Resume", "b:Resume", "a:Quit", "b:Quit"}));
    EXPECT_TRUE(host->QuitRequested());
}

TEST_F(FrameLoopTest, VisibilityReportsReachTheObjectsComponents) {
    SceneObject* object = SceneObject::Create("Sprite");
    AddRecorder(*object, "a");
    Take();
    // The report is delivered inside the call, so no Step is needed before the journal is read.
    host->ReportVisibility(*object, true);
    host->ReportVisibility(*object, false);
    EXPECT_EQ(Take(), (Journal{"a:Visible", "a:Invisible"}));
}

TEST_F(FrameLoopTest, PostedWorkAndFrameHooksRunAfterLateUpdate) {
    Recorder* recorder = AddRecorder(*SceneObject::Create("A"), "a");
    recorder->recordFrames = false;
    recorder->onLateUpdate = [this](Recorder&) { journal.push_back("late"); };
    // Render is registered before InterfaceRebuild but runs after it: the phase sets the order,
    // not the registration.
    host->AddFrameHook(Engine::FramePhase::Render, [this] { journal.push_back("render"); });
    const int rebuild = host->AddFrameHook(Engine::FramePhase::InterfaceRebuild, [this] { journal.push_back("ui"); });
    std::thread worker([this] { host->Post([this] { journal.push_back("posted"); }); });
    // Joining before the Step makes sure the work is queued when the frame runs; otherwise the
    // order below would depend on thread timing.
    worker.join();
    Take();
    host->Step(0.25f);
    EXPECT_EQ(Take(), (Journal{"a:Start", "late", "ui", "render", "posted"}));
    host->RemoveFrameHook(rebuild);
    host->Step(0.25f);
    // Posted work is used up by the frame that ran it, while the remaining hook comes back every
    // frame.
    EXPECT_EQ(Take(), (Journal{"late", "render"}));
}

TEST_F(FrameLoopTest, EachPhaseHookRunsAtItsPlaceInTheFrame) {
    Recorder* recorder = AddRecorder(*SceneObject::Create("A"), "a");
    recorder->recordFrames = false;
    recorder->onUpdate = [this](Recorder&) { journal.push_back("update"); };
    recorder->onFixedUpdate = [this](Recorder&) { journal.push_back("fixed"); };
    host->SetFixedDeltaTime(0.125f);
    host->AddFrameHook(Engine::FramePhase::EndOfFrame, [this] { journal.push_back("end"); });
    host->AddFrameHook(Engine::FramePhase::FixedStep, [this] { journal.push_back("fixed hook"); });
    host->AddFrameHook(Engine::FramePhase::FrameStart, [this] {
        // Eighths of a second become whole numbers here: 0.25 is written as 2. The hook sees the
        // new frame number but the old time, so the second frame reads "start 2 at 2", the time at
        // which the first one ended.
        journal.push_back("start " + std::to_string(host->FrameCount()) + " at " +
                          std::to_string(static_cast<int>(host->TimeSinceStart() * 8)));
    });
    host->Post([this] { journal.push_back("posted"); });
    Take();
    host->Step(0.25f);
    EXPECT_EQ(Take(),
              (Journal{"start 1 at 0", "fixed hook", "fixed hook", "a:Start", "update", "posted", "end"}))
        << "the component's fixed update waits for its start; the hook does not";
    host->Step(0.25f);
    // In each of the two fixed steps the component comes first and the hook after it.
    EXPECT_EQ(Take(),
              (Journal{"start 2 at 2", "fixed", "fixed hook", "fixed", "fixed hook", "update", "end"}));
}

TEST_F(FrameLoopTest, OnlyOneHostRunsAtATime) {
    EXPECT_THROW(Engine::Host second, std::logic_error);
    // The failed constructor must leave the running host in place as the current one.
    EXPECT_EQ(&Engine::Host::Current(), host.get());
    host.reset();
    EXPECT_THROW(Engine::Host::Current(), std::logic_error);
    host = std::make_unique<Engine::Host>();
}

// Counts calls without touching the heap or the journal, so that an allocation seen during the
// measured frames would come from the loop or the routine.
class Ticker : public Engine::Behaviour {
public:
    int ticks = 0;

protected:
    void FixedUpdate() override { ++ticks; }
    void Update() override { ++ticks; }
    void LateUpdate() override { ++ticks; }
};

TEST_F(FrameLoopTest, TheSteadyFrameMakesNoHeapAllocation) {
    std::vector<Ticker*> tickers;
    for (int i = 0; i < 100; ++i) tickers.push_back(SceneObject::Create("Ticker")->AddComponent<Ticker>());
    Recorder* recorder = AddRecorder(*SceneObject::Create("Waiter"), "a");
    recorder->recordFrames = false;
    recorder->StartRoutine(EachFrame(&journal));
    // The routine adds a line each frame, and a growing vector would count as an allocation.
    // clear() below keeps this capacity, which is ample for the ten measured frames.
    journal.reserve(64);
    // The first frames run Start and let containers reach their working size; only what follows is
    // held to zero allocations.
    for (int i = 0; i < 3; ++i) host->Step(0.25f);
    journal.clear();

    TestSupport::AllocationScope scope;
    for (int i = 0; i < 10; ++i) host->Step(0.0625f);
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_GT(tickers[0]->ticks, 30);
}

} // namespace

namespace {

TEST_F(FrameLoopTest, TearingDownTheHostReleasesEveryObjectWithoutCallbacks) {
    // The baseline is taken before this test makes its first object, so the count after the reset
    // must come back to exactly this number.
    const std::size_t before = Engine::ObjectTable::LiveCount();
    Engine::Ref<SceneObject> kept(SceneObject::Create("Kept"));
    // An object kept across scene loads still ends with the host.
    Engine::Scenes::KeepAcrossLoads(*kept);
    SceneObject* parent = SceneObject::Create("Parent");
    AddRecorder(*SceneObject::Create("Child", parent->GetTransform()), "child");
    Engine::Templates::Register("Other/Thing", [](SceneObject& root) { SceneObject::Create("Part", root.GetTransform()); });
    ASSERT_NE(Engine::Templates::Find("Other/Thing"), nullptr);
    Engine::Destroy(parent); // still queued when the host goes
    EXPECT_GT(Engine::ObjectTable::LiveCount(), before);
    // Drops the setup lines, so the empty journal checked later speaks for the teardown alone:
    // neither OnDisable nor OnDestroy is sent.
    Take();

    host.reset();
    EXPECT_EQ(Engine::ObjectTable::LiveCount(), before);
    // The Ref outlives the host and must still answer, now as empty.
    EXPECT_FALSE(kept);
    EXPECT_TRUE(Take().empty());
    host = std::make_unique<Engine::Host>();
}

} // namespace
