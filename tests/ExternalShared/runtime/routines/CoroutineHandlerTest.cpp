/*
 * Checks the handler that runs delayed calls and waits for code without a routine of its own.
 * Invoke hands each call to one of two invokers, one on real time and one on scaled game time, and
 * the wait functions return routines or handles that advance as frames pass. The tests drive
 * frames by hand and compare the recorded lines, so both the order and the frame of each entry
 * count. The handler is a single object that outlives scene loads.
 */
#include "ExternalShared/runtime/routines/CoroutineHandler.h"

#include "RuntimeFixture.h"

#include "Engine/objects/SceneObject.h"
#include "Engine/scenes/Scenes.h"

#include <string>
#include <vector>

namespace {

using RuntimeTests::RuntimeTest;

class CoroutineHandlerTest : public RuntimeTest {
protected:
    // The tag is captured by value, as the callback runs long after the argument is gone; the
    // fixture's lines must outlive it.
    std::function<void()> Note(std::string tag) {
        return [this, tag] { lines.push_back(tag); };
    }
};

TEST_F(CoroutineHandlerTest, InstanceIsAKeptObjectWithBothInvokers) {
    CoroutineHandler::Initialize();
    CoroutineHandler* handler = CoroutineHandler::Instance();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->Owner().Name(), "CoroutineHandler");
    EXPECT_EQ(handler->Owner().GetScene(), Engine::Scenes::KeptAcrossLoads());
    EXPECT_NE(handler->UnScaledInvokerOf(), nullptr);
    EXPECT_NE(handler->ScaledInvokerOf(), nullptr);
    // A second call must keep the existing handler, since a new one would lose the calls already
    // waiting.
    CoroutineHandler::Initialize();
    EXPECT_EQ(CoroutineHandler::Instance(), handler);
}

TEST_F(CoroutineHandlerTest, InvokeChoosesTheInvokerByTimeKind) {
    // With game time stopped, only calls on real time can fall due.
    Engine::Time::SetTimeScale(0.0f);
    CoroutineHandler::Invoke(Note("real"), 0.5f);
    CoroutineHandler::Invoke(Note("game"), 0.5f, "g", false);
    // A zero delay runs inside the call itself, so "now" is recorded before any frame passes.
    CoroutineHandler::Invoke(Note("now"), 0.0f);
    EXPECT_EQ(lines, (std::vector<std::string>{"now"}));
    Frames(4);
    EXPECT_EQ(lines, (std::vector<std::string>{"now", "real"}));
    Engine::Time::SetTimeScale(1.0f);
    Frames(4);
    EXPECT_EQ(lines, (std::vector<std::string>{"now", "real", "game"}));
}

TEST_F(CoroutineHandlerTest, CancelByNameReachesBothInvokersAndAnEmptyNameNothing) {
    CoroutineHandler::Invoke(Note("u"), 0.5f, "n");
    CoroutineHandler::Invoke(Note("s"), 0.5f, "n", false);
    CoroutineHandler::Invoke(Note("unnamed"), 0.5f);
    CoroutineHandler::Invoke(Note("other"), 0.5f, "m", false);
    CoroutineHandler::CancelMethodInvoke("");
    // The named and the unnamed call are both still listed. An empty name must match nothing, or
    // it would cancel every call made without a name.
    EXPECT_EQ(CoroutineHandler::Instance()->UnScaledInvokerOf()->MethodList().size(), 2u);
    CoroutineHandler::CancelMethodInvoke("n");
    Frames(4);
    // Both "n" calls are gone, one from each invoker, while the unnamed call and the one named "m"
    // run.
    EXPECT_EQ(lines, (std::vector<std::string>{"unnamed", "other"}));
}

// The message is raised from a delayed call: three frames are too few, the fourth logs it. The
// call due at 1.5 s still runs, so an exception in one item does not stop the invoker.
TEST_F(CoroutineHandlerTest, ThrownMessageSurfacesASecondLaterAndOthersStillRun) {
    CoroutineHandler::ThrowException("bad state");
    CoroutineHandler::Invoke(Note("later"), 1.5f);
    Frames(3);
    EXPECT_FALSE(Engine::Log::Contains("bad state"));
    Frames(1);
    EXPECT_TRUE(Engine::Log::Contains("bad state", Engine::LogLevel::Exception));
    Frames(2);
    EXPECT_EQ(lines, (std::vector<std::string>{"later"}));
}

TEST_F(CoroutineHandlerTest, SceneLoadRestartsTheWaitsKeepsItemsAndRaisesTheEvent) {
    Engine::Scenes::SetBuildTable({"First", "Second"});
    CoroutineHandler::Invoke(Note("kept"), 1.0f);
    int loads = 0;
    CoroutineHandler::OnLevelWasLoadedEvent().Add([&loads] { ++loads; });
    Engine::Scenes::Load("Second");
    Frames(1);
    EXPECT_EQ(loads, 1);
    // The load interrupts the running wait, so the invoker has to start it again for the items it
    // kept; otherwise "kept" would never run.
    EXPECT_TRUE(CoroutineHandler::Instance()->UnScaledInvokerOf()->IsWaiting());
    Frames(4);
    EXPECT_EQ(lines, (std::vector<std::string>{"kept"}));
    EXPECT_EQ(CoroutineHandler::Instance()->Owner().Name(), "CoroutineHandler"); // survived the load
}

TEST_F(CoroutineHandlerTest, ApplicationEventsAreForwarded) {
    // The handler has to exist and the listeners must be added before the first frame, because
    // that frame raises the start event.
    CoroutineHandler::Initialize();
    CoroutineHandler::OnStart().Add(Note("start"));
    CoroutineHandler::OnApplicationPauseEvent().Add(
        [this](bool paused) { lines.push_back(paused ? "pause" : "resume"); });
    CoroutineHandler::OnApplicationQuitEvent().Add(Note("quit"));
    Frames(1);
    host->SetPaused(true);
    host->SetPaused(false);
    host->Quit();
    EXPECT_EQ(lines, (std::vector<std::string>{"start", "pause", "resume", "quit"}));
}

// Waits nested in a caller's routine: what each one lets through, frame by frame.
Engine::Routine Caller(Engine::Routine wait, std::vector<std::string>* lines) {
    // Both parameters are held by value in the coroutine's frame, so the routine passed in stays
    // alive across the wait. The vector behind the pointer must outlive the routine.
    lines->push_back("before@" + std::to_string(Engine::Time::FrameCount()));
    co_await std::move(wait);
    lines->push_back("after@" + std::to_string(Engine::Time::FrameCount()));
}

TEST_F(CoroutineHandlerTest, WaitBodies) {
    struct Case {
        const char* name;
        // A factory and not a finished routine, so that each wait is created under the fresh host
        // of its own case.
        std::function<Engine::Routine()> wait;
        std::vector<std::string> expected;
    };
    bool waiting = true;
    const std::vector<Case> cases = {
        {"zero seconds",
         [] { return CoroutineHandler::WaitForSecondsEnumerator(0.0f, true); },
         {"before@1", "after@1"}},
        {"half a second",
         [] { return CoroutineHandler::WaitForSecondsEnumerator(0.5f, true); },
         {"before@1", "after@3"}},
        {"scaled at half speed",
         [] { return CoroutineHandler::WaitForSecondsEnumerator(0.25f, false); },
         {"before@1", "after@3"}},
        {"click at once",
         [] { return CoroutineHandler::WaitForSecondsOrClick(5.0f, true, [](bool) { return true; }); },
         {"before@1", "after@1"}},
        {"no click",
         [] { return CoroutineHandler::WaitForSecondsOrClick(0.5f, true, [](bool) { return false; }); },
         {"before@1", "after@3"}},
        {"action false at once",
         [] { return CoroutineHandler::WaitForActionEnumerator([](bool) { return false; }); },
         {"before@1", "after@1"}},
        {"action for two frames",
         [&waiting] {
             return CoroutineHandler::WaitForActionEnumerator([&waiting](bool) {
                 // The condition holds in frames 1 and 2 and fails in frame 3, which is where the
                 // wait ends.
                 const bool wait = waiting && Engine::Time::FrameCount() < 3;
                 return wait;
             });
         },
         {"before@1", "after@3"}},
    };
    for (const Case& c : cases) {
        // The old host goes before the statics are reset and the new one is made, so no case
        // inherits routines or frame counts from the one before.
        host.reset();
        FrameworkStatics::ResetForTests();
        host = std::make_unique<Engine::Host>();
        // Half speed applies to all cases, but only the scaled one feels it: 0.25 s of game time
        // takes 0.5 s of real time, hence the same frame 3 as the half-second case.
        Engine::Time::SetTimeScale(0.5f);
        // One step makes the frame count 1. Start then runs the caller up to its first wait at
        // once, which is why each list begins with "before@1".
        host->Step(kFrame);
        lines.clear();
        host->Routines().Start(Caller(c.wait(), &lines));
        Frames(4);
        EXPECT_EQ(lines, c.expected) << c.name;
    }
}

TEST_F(CoroutineHandlerTest, WaitForActionCallsItsFinishOnce) {
    int checks = 0;
    // The action answers whether to go on waiting: true on the first two checks, false on the
    // third. Four frames pass, yet the count stays at 3 because nothing checks after the end.
    Engine::RoutineHandle handle =
        CoroutineHandler::WaitForAction([&checks](bool) { return ++checks < 3; }, Note("finished"));
    EXPECT_TRUE(handle.IsRunning());
    Frames(4);
    EXPECT_EQ(checks, 3);
    EXPECT_EQ(lines, (std::vector<std::string>{"finished"}));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(CoroutineHandlerTest, WaitForClickEndsOnAPointerPressOrReturn) {
    for (bool pointer : {true, false}) {
        Engine::RoutineHandle handle = CoroutineHandler::WaitForClick();
        // Frames without input must leave the wait running, so that its end below can only come
        // from the queued press.
        Frames(3);
        EXPECT_TRUE(handle.IsRunning());
        if (pointer) {
            Engine::Input::QueuePointerDown();
        } else {
            Engine::Input::QueueKeyDown(Engine::Key::Return);
        }
        Frames(1);
        EXPECT_FALSE(handle.IsRunning()) << (pointer ? "pointer" : "return");
        Frames(1); // the press belongs to that frame only
    }
    // The timed wait of 0.5 s needs two frames: still running after the first, over after the
    // second.
    Engine::RoutineHandle seconds = CoroutineHandler::WaitForSeconds(0.5f, true);
    Frames(1);
    EXPECT_TRUE(seconds.IsRunning());
    Frames(1);
    EXPECT_FALSE(seconds.IsRunning());
}

TEST_F(CoroutineHandlerTest, DefaultClickTestEndsTheTimedWait) {
    // No click test is passed, so the default one applies. The key is queued after frame 3 and
    // seen in frame 4, far short of the ten seconds.
    host->Routines().Start(Caller(CoroutineHandler::WaitForSecondsOrClick(10.0f, true), &lines));
    Frames(2);
    Engine::Input::QueueKeyDown(Engine::Key::Return);
    Frames(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"before@1", "after@4"}));
}

} // namespace
