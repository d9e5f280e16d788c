/*
 * These tests pin down when a suspended routine continues, for waits on another routine, on a
 * Waiter object, on a condition and on a PendingOperation. A wait that is already satisfied at the
 * co_await costs no frame; otherwise the routine resumes within a pass, not inside the call that
 * satisfied the wait. Waiters, flags and handles belong to the test and are reached by pointer, so
 * they must outlive the wait. The frame tag on each trace line shows which pass did the resuming.
 */
#include "RoutineFixture.h"

#include <stdexcept>

using Engine::PendingOperation;
using Engine::NextFrame;
using Engine::Routine;
using Engine::RoutineHandle;
using Engine::RoutineScheduler;
using Engine::Waiter;
using Engine::UntilTrue;
using Engine::WhileTrue;
using RoutineTests::RoutineTest;
using RoutineTests::Trace;

namespace {

// Logs only at its end, so a target's line marks the exact frame in which it finished. With 0
// frames it finishes inside Start.
Routine Frames(Trace* trace, std::string name, int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    trace->Add(name + " done");
}

Routine AwaitsHandle(Trace* trace, RoutineHandle* other) {
    trace->Add("waiting");
    co_await *other;
    trace->Add("resumed");
}

// No pass is run here, so each line has to carry frame 0.
TEST_F(RoutineTest, WaitOnAnEmptyOrEndedHandleContinuesAtOnce) {
    RoutineHandle empty;
    scheduler.Start(AwaitsHandle(&trace, &empty));
    RoutineHandle ended = scheduler.Start(Frames(&trace, "quick", 0));
    scheduler.Start(AwaitsHandle(&trace, &ended));
    EXPECT_EQ(trace.lines,
              (std::vector<std::string>{"waiting@0", "resumed@0", "quick done@0", "waiting@0", "resumed@0"}));
}

// Creating the target first gives the waiter a handle to wait on before the target has taken a
// step. The target then needs two passes, and the waiter must follow in that second pass rather
// than in frame 3.
TEST_F(RoutineTest, WaitOnARoutineResumesInThePassInWhichItEnds) {
    // The waiter comes first in start order and the target ends after it in the same pass.
    RoutineHandle target = scheduler.Create(Frames(&trace, "target", 2));
    scheduler.Start(AwaitsHandle(&trace, &target));
    scheduler.Launch(target);
    Frame();
    EXPECT_EQ(trace.lines.size(), 1u);
    Frame();
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"waiting@0", "target done@2", "resumed@2"}));
}

Routine StartsAndAwaits(Trace* trace, RoutineScheduler* scheduler) {
    RoutineHandle timer = scheduler->Start(Frames(trace, "timer", 1));
    co_await timer;
    trace->Add("after timer");
}

// In the first half the timer is started during the waiter's own first step and ends in frame 1.
// In the second half the target is stopped between passes: that satisfies the wait, but the waiter
// stays suspended until the next pass, frame 2.
TEST_F(RoutineTest, WaitOnARoutineStartedInsideTheStepAndStoppedFromOutside) {
    scheduler.Start(StartsAndAwaits(&trace, &scheduler));
    Frame();
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"timer done@1", "after timer@1"}));

    trace.lines.clear();
    RoutineHandle target = scheduler.Start(Frames(&trace, "target", 10));
    scheduler.Start(AwaitsHandle(&trace, &target));
    scheduler.Stop(target); // as a component's update would, between passes
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"waiting@1"}));
    Frame();
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"waiting@1", "resumed@2"}));
}

// Stops asking to wait after `remaining` tests; counts how often it is asked.
class CountdownWait : public Waiter {
public:
    explicit CountdownWait(int remaining) : remaining_(remaining) {}
    bool StillWaiting() override {
        ++tests;
        // The decrement happens after the comparison, so a start value of n answers true n times:
        // 2 gives true, true, false, which is three tests.
        return remaining_-- > 0;
    }
    int tests = 0;

private:
    int remaining_;
};

Routine AwaitsObject(Trace* trace, Waiter* object) {
    co_await *object;
    trace->Add("object done");
}

// The test at the co_await counts too. With 2 the tests fall at the start, in frame 1 and in frame
// 2, where the answer is false and the body resumes.
TEST_F(RoutineTest, WaiterIsTestedAtTheYieldAndThenOncePerFrame) {
    CountdownWait ready(0);
    scheduler.Start(AwaitsObject(&trace, &ready));
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"object done@0"})) << "not waiting at the yield costs no frame";
    EXPECT_EQ(ready.tests, 1);

    trace.lines.clear();
    CountdownWait twice(2);
    scheduler.Start(AwaitsObject(&trace, &twice));
    EXPECT_EQ(twice.tests, 1);
    Frame();
    EXPECT_EQ(twice.tests, 2);
    EXPECT_TRUE(trace.lines.empty());
    Frame();
    EXPECT_EQ(twice.tests, 3);
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"object done@2"}));
    Frame();
    EXPECT_EQ(twice.tests, 3) << "an ended wait is not asked again";
}

// The condition reads through the pointer at each test, so the waiting body sees a change made by
// the test afterwards.
Routine AwaitsWhile(Trace* trace, const bool* keepWaiting) {
    co_await WhileTrue{[keepWaiting] { return *keepWaiting; }};
    trace->Add("while done");
}

Routine AwaitsUntil(Trace* trace, const bool* done) {
    co_await UntilTrue{[done] { return *done; }};
    trace->Add("until done");
}

// A condition object without a function does not wait, whichever its sense; both lines are passed
// in one step.
Routine AwaitsEmptyConditions(Trace* trace) {
    co_await WhileTrue{};
    co_await UntilTrue{};
    trace->Add("empty conditions");
}

// The two waits have opposite senses, so both flags are flipped between the same two passes. Both
// bodies then resume in frame 2, in start order.
TEST_F(RoutineTest, WhileTrueAndUntilTrueFollowTheirCondition) {
    bool keepWaiting = true;
    bool done = false;
    scheduler.Start(AwaitsWhile(&trace, &keepWaiting));
    scheduler.Start(AwaitsUntil(&trace, &done));
    scheduler.Start(AwaitsEmptyConditions(&trace));
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"empty conditions@0"}));
    Frame();
    EXPECT_EQ(trace.lines.size(), 1u);
    keepWaiting = false;
    done = true;
    Frame();
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"empty conditions@0", "while done@2", "until done@2"}));

    trace.lines.clear();
    scheduler.Start(AwaitsWhile(&trace, &keepWaiting));
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"while done@2"})) << "a false condition at the yield costs no frame";
}

// The operation is held by value, yet completing the test's copy resumes this body: copies share
// one state.
Routine AwaitsOperation(Trace* trace, PendingOperation operation) {
    co_await operation;
    trace->Add("operation done");
}

// Progress alone does not end the wait, and Complete() only marks the operation. The routine is
// resumed by the pass that next looks at it.
TEST_F(RoutineTest, PendingOperationResumesInThePassAfterItIsDone) {
    PendingOperation operation = PendingOperation::Create();
    scheduler.Start(AwaitsOperation(&trace, operation));
    operation.SetProgress(0.5f);
    Frame();
    EXPECT_TRUE(trace.lines.empty());
    operation.Complete();
    EXPECT_TRUE(trace.lines.empty()) << "completing resumes nothing by itself";
    Frame();
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"operation done@2"}));

    trace.lines.clear();
    scheduler.Start(AwaitsOperation(&trace, operation));
    scheduler.Start(AwaitsOperation(&trace, PendingOperation()));
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"operation done@2", "operation done@2"}))
        << "a done or empty operation continues at once";
}

class ThrowingWait : public Waiter {
public:
    bool StillWaiting() override {
        // The first test, made at the co_await, must answer true so that the routine suspends. The
        // second is then made by the pass, which is where the exception has to be contained.
        if (++tests > 1) throw std::runtime_error("wait test failed");
        return true;
    }
    int tests = 0;
};

// The failing routine is first in order, and the other still gets its step in that pass and ends
// in frame 2. No "object done" line appears.
TEST_F(RoutineTest, WaitTestThatThrowsInThePassEndsOnlyThatRoutine) {
    ThrowingWait wait;
    RoutineHandle failing = scheduler.Start(AwaitsObject(&trace, &wait));
    RoutineHandle other = scheduler.Start(Frames(&trace, "other", 2));
    Frame();
    EXPECT_FALSE(failing.IsRunning());
    EXPECT_TRUE(other.IsRunning());
    EXPECT_TRUE(Engine::Log::Contains("wait test failed", Engine::LogLevel::Exception));
    Frame();
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"other done@2"}));
}

Routine NestedWaiter(Trace* trace, Waiter* object) {
    co_await AwaitsObject(trace, object);
    trace->Add("parent after nested wait");
}

// The waiter is awaited two levels down. It answers true at the start and false in frame 1, and
// that single test lets both bodies finish in the same step.
TEST_F(RoutineTest, NestedBodyWaitsOnBehalfOfTheWholeChain) {
    CountdownWait wait(1);
    scheduler.Start(NestedWaiter(&trace, &wait));
    Frame();
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"object done@1", "parent after nested wait@1"}));
}

} // namespace
