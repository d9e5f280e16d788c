/*
 * Coroutine bodies append lines to the fixture's trace, each tagged with the current frame, and
 * the tests compare whole sequences, so both the order and the frame of a step are checked. A
 * body's first step runs inside Start at the current frame; Frame() raises the count before the
 * pass, so a later step carries the new number. Bodies reach the trace, the scheduler and flags
 * through pointers into the fixture or the test's locals. The fixture's scheduler outlives those
 * locals, so a body holding a DestroyFlag has to be gone before its test returns.
 */
#include "RoutineFixture.h"

#include "support/CountingAllocator.h"

#include <stdexcept>

using Engine::NextFrame;
using Engine::NextFixedStep;
using Engine::Routine;
using Engine::RoutineHandle;
using Engine::RoutineScheduler;
using RoutineTests::DestroyFlag;
using RoutineTests::RoutineTest;
using RoutineTests::Trace;

namespace {

// The name is taken by value because the coroutine frame must own it: a reference to the caller's
// temporary string would dangle after the first suspension. With frames = 2 the lines are name0
// inside Start, name1 in the first pass and the end line in the second; with 0 the body ends
// inside Start.
Routine Steps(Trace* trace, std::string name, int frames) {
    for (int i = 0; i < frames; ++i) {
        trace->Add(name + std::to_string(i));
        co_await NextFrame{};
    }
    trace->Add(name + " end");
}

// With frames = 0 this body never suspends, so a parent that awaits it goes on within the same
// step.
Routine Child(Trace* trace, int frames) {
    trace->Add("child start");
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    trace->Add("child end");
}

Routine Parent(Trace* trace, int childFrames) {
    trace->Add("parent before");
    // Awaiting a Routine runs it as a nested body. The scheduler counts and stops the chain as one
    // routine, under the parent's handle.
    co_await Child(trace, childFrames);
    trace->Add("parent after");
    co_await NextFrame{};
    trace->Add("parent end");
}

// Two frames of waiting need two passes: the second resumes the body after its last wait, where it
// logs its end and returns.
TEST_F(RoutineTest, FirstStepRunsInsideStartAndLaterStepsOncePerFrame) {
    RoutineHandle handle = scheduler.Start(Steps(&trace, "a", 2));
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"a0@0"}));
    EXPECT_TRUE(handle.IsRunning());
    EXPECT_EQ(scheduler.Count(), 1u);

    Frame();
    Frame();
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"a0@0", "a1@1", "a end@2"}));
    EXPECT_FALSE(handle.IsRunning());
    // The two questions differ: IsRunning() turns false at the end, while the handle's own truth
    // value tells whether it was ever given a routine.
    EXPECT_TRUE(handle) << "an ended handle is still not empty";
    EXPECT_EQ(scheduler.Count(), 0u);
}

// Calling the coroutine function only builds the body; the trace stays empty until Start takes it
// over by move.
TEST_F(RoutineTest, BodyDoesNothingUntilStarted) {
    Routine body = Steps(&trace, "a", 1);
    EXPECT_TRUE(trace.lines.empty());
    EXPECT_TRUE(scheduler.Start(Routine()).IsRunning() == false);
    EXPECT_FALSE(scheduler.Start(Routine())) << "an empty body gives an empty handle";
    scheduler.Start(std::move(body));
    EXPECT_EQ(trace.lines.size(), 1u);
}

// A child that does not wait costs no frame. The first parent is then left suspended on its own
// NextFrame, which matters for the second half.
TEST_F(RoutineTest, NestedBodyRunsAtOnceAndResumesItsParentInTheSameStep) {
    scheduler.Start(Parent(&trace, 0));
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"parent before@0", "child start@0", "child end@0", "parent after@0"}));

    // Clearing the trace does not clear the scheduler. The first parent is still there and earlier
    // in start order, so its "parent end@1" comes before the lines of the second chain.
    trace.lines.clear();
    scheduler.Start(Parent(&trace, 1));
    Frame();
    // The child's last step and the parent's continuation share frame 1.
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"parent before@0", "child start@0", "parent end@1",
                                                     "child end@1", "parent after@1"}));
}

// Only depth 0 suspends; the outer levels wait for their nested body. The lines are written on the
// way back out, innermost first.
Routine Deep(Trace* trace, int depth) {
    if (depth > 0) {
        co_await Deep(trace, depth - 1);
    } else {
        co_await NextFrame{};
    }
    trace->Add("up" + std::to_string(depth));
}

// Depth 3 makes four bodies, and one pass completes them all. Resuming one level per frame would
// spread up0 to up3 over frames 1 to 4.
TEST_F(RoutineTest, DeeplyNestedChainUnwindsInOneStep) {
    RoutineHandle handle = scheduler.Start(Deep(&trace, 3));
    EXPECT_TRUE(trace.lines.empty());
    Frame();
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"up0@1", "up1@1", "up2@1", "up3@1"}));
    EXPECT_FALSE(handle.IsRunning());
}

// Resumes in start order; one started during the pass runs its first step there and its next
// step in the next frame.
Routine Spawner(Trace* trace, RoutineScheduler* scheduler) {
    co_await NextFrame{};
    trace->Add("spawner");
    scheduler->Start(Steps(trace, "late", 1));
}

// Start runs the late routine's first step in the middle of the spawner's step, which puts
// "late0@1" before "b1@1". The running pass must not step it again, or "late end" would show at
// frame 1. From frame 2 it resumes last, behind a and b.
TEST_F(RoutineTest, ResumeInStartOrderAndLateStartersWaitForTheNextPass) {
    scheduler.Start(Steps(&trace, "a", 2));
    scheduler.Start(Spawner(&trace, &scheduler));
    scheduler.Start(Steps(&trace, "b", 2));
    // Drops a0 and b0, which were written inside Start at frame 0.
    trace.lines.clear();

    Frame();
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"a1@1", "spawner@1", "late0@1", "b1@1"}));
    trace.lines.clear();
    Frame();
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"a end@2", "b end@2", "late end@2"}));
}

// The handle comes in by pointer because it does not exist until Start returns. The first wait
// gives the test time to store it before the body reads it.
Routine StopsItself(Trace* trace, RoutineScheduler* scheduler, RoutineHandle* self, bool* destroyed) {
    DestroyFlag flag(destroyed);
    co_await NextFrame{};
    trace->Add("stopping");
    // A coroutine frame cannot be destroyed while its code is running, so this stop takes effect
    // at the next suspension and the following line still runs.
    scheduler->Stop(*self);
    trace->Add("rest of the step");
    co_await Child(trace, 0); // the stopped routine starts no nested body
    trace->Add("never");
}

// Had the nested Child started after the stop, the trace would hold "child start". The second pass
// shows that nothing of the routine is left to resume.
TEST_F(RoutineTest, StoppingItselfFinishesTheStepThenNothingMore) {
    bool destroyed = false;
    RoutineHandle self;
    self = scheduler.Start(StopsItself(&trace, &scheduler, &self, &destroyed));
    Frame();
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"stopping@1", "rest of the step@1"}));
    EXPECT_TRUE(destroyed) << "the frame goes once the step is back with the scheduler";
    EXPECT_FALSE(self.IsRunning());
    EXPECT_EQ(scheduler.Count(), 0u);
    Frame();
    EXPECT_EQ(trace.lines.size(), 2u);
}

// The wait comes first so that the victim, started after this routine, has its handle in place
// when it is read.
Routine StopsOther(RoutineScheduler* scheduler, RoutineHandle* other) {
    co_await NextFrame{};
    scheduler->Stop(*other);
}

// Loops without end, so its frame goes away only by being stopped or with its scheduler; the flag
// reports that moment.
Routine Victim(Trace* trace, bool* destroyed) {
    DestroyFlag flag(destroyed);
    for (;;) {
        trace->Add("victim");
        co_await NextFrame{};
    }
}

// The victim is suspended when it is stopped, so its frame is destroyed at once or within the
// pass, and the pass must skip it: there is no "victim@1". The count is 0 because the stopper also
// reaches its end in that step.
TEST_F(RoutineTest, AnotherRoutineStopsItFromWithinItsStep) {
    bool destroyed = false;
    RoutineHandle victim;
    scheduler.Start(StopsOther(&scheduler, &victim)); // earlier in order, so it stops the victim first
    victim = scheduler.Start(Victim(&trace, &destroyed));
    Frame();
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(victim.IsRunning());
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"victim@0"}));
    EXPECT_EQ(scheduler.Count(), 0u);
}

// The pattern of an invoker's refresh: a step starts a replacement whose first step stops the
// routine that is still running the step that started it.
Routine Replacement(Trace* trace, RoutineScheduler* scheduler, RoutineHandle* current) {
    // At this point the shared handle still names the routine whose step launched this one.
    scheduler->Stop(*current);
    trace->Add("replacement");
    co_await NextFrame{};
    trace->Add("replacement again");
}

Routine Replaced(Trace* trace, RoutineScheduler* scheduler, RoutineHandle* current, bool* destroyed) {
    DestroyFlag flag(destroyed);
    co_await NextFrame{};
    RoutineHandle next = scheduler->Create(Replacement(trace, scheduler, current));
    // Launch runs the replacement's first step right here, nested in this step. The shared handle
    // must change only afterwards: assigned earlier, it would make the replacement stop itself.
    scheduler->Launch(next);
    *current = next;
    trace->Add("replaced continues its step");
    co_await NextFrame{};
    trace->Add("never");
}

// The first routine is stopped while its step is still on the call stack, so it logs once more
// before it goes. The replacement is unaffected, waits for a frame and ends in frame 2.
TEST_F(RoutineTest, RoutineStartedInsideAStepMayStopTheRoutineThatStartedIt) {
    bool destroyed = false;
    RoutineHandle current;
    RoutineHandle first = scheduler.Start(Replaced(&trace, &scheduler, &current, &destroyed));
    current = first;
    Frame();
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(first.IsRunning());
    EXPECT_TRUE(current.IsRunning());
    Frame();
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"replacement@1", "replaced continues its step@1",
                                                     "replacement again@2"}));
}

// Create hands out a handle that counts as running although no code of the body has run. Launch
// then takes the first step.
TEST_F(RoutineTest, TwoPhaseStartGivesTheHandleBeforeTheFirstStep) {
    RoutineHandle handle = scheduler.Create(Steps(&trace, "a", 1));
    EXPECT_TRUE(handle.IsRunning());
    EXPECT_TRUE(trace.lines.empty());
    Frame();
    EXPECT_TRUE(trace.lines.empty()) << "a created routine is not stepped by the pass";
    scheduler.Launch(handle);
    // A second Launch must do nothing. If it resumed the body, "a end@1" would follow at once.
    scheduler.Launch(handle);
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"a0@1"}));

    // Stopping a routine between Create and Launch cancels it for good, so the later Launch adds
    // no line.
    RoutineHandle never = scheduler.Create(Steps(&trace, "never", 1));
    scheduler.Stop(never);
    scheduler.Launch(never);
    EXPECT_EQ(trace.lines.size(), 1u);
}

// The count chooses where the error surfaces: 0 throws inside Start, 1 in the first pass.
Routine Throws(Trace* trace, int framesBefore) {
    for (int i = 0; i < framesBefore; ++i) co_await NextFrame{};
    trace->Add("throwing");
    throw std::runtime_error("routine failed on purpose");
}

// The failing routine comes first in order, so the other one is stepped after the exception and
// still runs its full course: b0@0, b1@1, b2@2, b end@3.
TEST_F(RoutineTest, ExceptionIsLoggedAndEndsOnlyThatRoutine) {
    RoutineHandle failing = scheduler.Start(Throws(&trace, 1));
    RoutineHandle other = scheduler.Start(Steps(&trace, "b", 3));
    Frame();
    EXPECT_FALSE(failing.IsRunning());
    EXPECT_TRUE(other.IsRunning());
    EXPECT_TRUE(Engine::Log::Contains("routine failed on purpose", Engine::LogLevel::Exception));
    Frame();
    Frame();
    EXPECT_FALSE(other.IsRunning());
    EXPECT_EQ(trace.lines.back(), "b end@3");
}

// The caller gets a handle that has already ended, and learns of the failure from the log.
TEST_F(RoutineTest, ExceptionInTheFirstStepDoesNotEscapeStart) {
    RoutineHandle handle;
    EXPECT_NO_THROW(handle = scheduler.Start(Throws(&trace, 0)));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(scheduler.Count(), 0u);
    EXPECT_TRUE(Engine::Log::Contains("routine failed on purpose", Engine::LogLevel::Exception));
}

Routine CatchesChild(Trace* trace) {
    try {
        co_await Throws(trace, 1);
    } catch (const std::runtime_error& error) {
        trace->Add(std::string("caught ") + error.what());
    }
    // The language forbids co_await inside a catch handler, so the wait stands after it.
    co_await NextFrame{};
    trace->Add("parent goes on");
}

Routine IgnoresChild(Trace* trace) {
    co_await Throws(trace, 0);
    trace->Add("never");
}

// A nested exception is rethrown at the parent's co_await. If it is caught there, nothing is
// logged and the parent keeps running; if not, it leaves the outermost body and is logged then.
// The second chain throws inside Start, after two passes, hence "throwing@2".
TEST_F(RoutineTest, NestedExceptionReachesTheParentWhichMayCatchIt) {
    scheduler.Start(CatchesChild(&trace));
    Frame();
    Frame();
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"throwing@1", "caught routine failed on purpose@1",
                                                     "parent goes on@2"}));
    EXPECT_FALSE(Engine::Log::Contains("routine failed"));

    trace.lines.clear();
    RoutineHandle chain = scheduler.Start(IgnoresChild(&trace));
    EXPECT_FALSE(chain.IsRunning()) << "an uncaught nested error ends the whole chain";
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"throwing@2"}));
    EXPECT_TRUE(Engine::Log::Contains("routine failed on purpose", Engine::LogLevel::Exception));
}

// The first owned routine is suspended inside its nested Child, so stopping it has to take down
// both bodies. The flag belongs to the frame of the second one.
TEST_F(RoutineTest, StopOwnedByStopsOnlyThatOwnersRoutinesAndTheirNestedBodies) {
    bool nestedDestroyed = false;
    auto owned = scheduler.Start(Parent(&trace, 5), 7);
    auto ownedToo = scheduler.Start(Victim(&trace, &nestedDestroyed), 7);
    auto other = scheduler.Start(Steps(&trace, "other", 5), 8);
    // Started without an owner, so it belongs to neither group and survives with owner 8's
    // routine: two remain.
    auto none = scheduler.Start(Steps(&trace, "none", 5));
    EXPECT_EQ(scheduler.CountOwnedBy(7), 2u);
    EXPECT_EQ(owned.Owner(), 7u);

    scheduler.StopOwnedBy(7);
    EXPECT_FALSE(owned.IsRunning());
    EXPECT_FALSE(ownedToo.IsRunning());
    EXPECT_TRUE(nestedDestroyed);
    EXPECT_TRUE(other.IsRunning());
    EXPECT_TRUE(none.IsRunning());
    EXPECT_EQ(scheduler.Count(), 2u);

    scheduler.StopAll();
    EXPECT_EQ(scheduler.Count(), 0u);
    EXPECT_FALSE(other.IsRunning());
}

// A handle works only with the scheduler that issued it. Steps with 0 frames ends inside Start,
// which gives an ended handle at once; the repeated stop of the same handle must also change
// nothing.
TEST_F(RoutineTest, StopIsANoOpOnEmptyEndedAndForeignHandles) {
    RoutineScheduler foreign;
    RoutineHandle theirs = foreign.Start(Steps(&trace, "theirs", 3));
    RoutineHandle ended = scheduler.Start(Steps(&trace, "ended", 0));
    RoutineHandle mine = scheduler.Start(Steps(&trace, "mine", 3));

    scheduler.Stop(RoutineHandle());
    scheduler.Stop(ended);
    scheduler.Stop(theirs);
    EXPECT_TRUE(theirs.IsRunning());
    EXPECT_TRUE(mine.IsRunning());
    EXPECT_EQ(scheduler.Count(), 1u);
    scheduler.Stop(mine);
    scheduler.Stop(mine);
    EXPECT_EQ(scheduler.Count(), 0u);
}

// Destroying a scheduler destroys its suspended frames. A handle kept beyond that must report not
// running and be harmless to pass to another scheduler.
TEST_F(RoutineTest, HandlesOutliveTheirScheduler) {
    bool destroyed = false;
    RoutineHandle handle;
    {
        RoutineScheduler shortLived;
        handle = shortLived.Start(Victim(&trace, &destroyed));
    }
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(handle.IsRunning());
    scheduler.Stop(handle);
}

Routine WaitsForFixedStep(Trace* trace) {
    co_await NextFixedStep{};
    trace->Add("fixed");
    co_await NextFrame{};
    trace->Add("frame");
}

// The two passes resume separate kinds of wait. RunFixedStep does not raise the trace's frame
// count, so the fixed line is tagged 1, like the frame before it.
TEST_F(RoutineTest, FixedStepWaitIsResumedOnlyByTheFixedStep) {
    scheduler.Start(WaitsForFixedStep(&trace));
    Frame();
    EXPECT_TRUE(trace.lines.empty());
    scheduler.RunFixedStep();
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"fixed@1"}));
    scheduler.RunFixedStep();
    EXPECT_EQ(trace.lines.size(), 1u) << "a frame wait is not resumed by a fixed step";
    Frame();
    EXPECT_EQ(trace.lines.back(), "frame@2");
}

// Counts in a plain int, since adding trace lines would allocate and spoil the measurement.
Routine Forever(int* steps) {
    for (;;) {
        ++*steps;
        co_await NextFrame{};
    }
}

Routine ForeverFixed(int* steps) {
    for (;;) {
        ++*steps;
        co_await NextFixedStep{};
    }
}

// Waits while the flag is false. Once it turns true the body still waits a frame, so it cannot
// spin within one step.
Routine ForeverWhile(int* steps, bool* flag) {
    for (;;) {
        ++*steps;
        co_await Engine::WhileTrue{[flag] { return !*flag; }};
        co_await NextFrame{};
    }
}

// Start and the warm-up pass may allocate; the measured rounds may not. The 121 looping routines
// count 121 steps at start and 101 in the warm-up, and five rounds add 505 frame steps and 50
// fixed ones. That makes 777 before the conditional waits, well over the 600 that prove the
// routines really ran.
TEST_F(RoutineTest, SteadyStateFramePassMakesNoHeapAllocation) {
    int steps = 0;
    bool flag = false;
    for (int i = 0; i < 100; ++i) scheduler.Start(Forever(&steps));
    for (int i = 0; i < 10; ++i) scheduler.Start(ForeverFixed(&steps));
    for (int i = 0; i < 10; ++i) scheduler.Start(ForeverWhile(&steps, &flag));
    RoutineHandle target = scheduler.Start(Forever(&steps));
    scheduler.Start(Deep(&trace, 2)); // nested chain that resumes and ends
    // This pass also ends the nested chain, whose trace lines grow the vector, before counting
    // begins.
    Frame();

    std::size_t allocations = 0;
    {
        TestSupport::AllocationScope scope;
        for (int frame = 0; frame < 5; ++frame) {
            flag = frame % 2 == 0;
            scheduler.RunFixedStep();
            scheduler.RunFramePass();
        }
        // Stopping and the pass after it are inside the scope, so removing a routine is held to
        // the same rule.
        scheduler.Stop(target);
        scheduler.RunFramePass();
        allocations = scope.Count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_GT(steps, 600);
}

} // namespace
