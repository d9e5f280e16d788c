/*
 * Queues delayed actions on two invokers, one on real time and one on scaled time, and checks when
 * each action runs. Both invokers share one component, which owns the routines that do the
 * waiting. Actions write their tag and the time into a list, and the frame helper also counts the
 * waits after each step, so a wait that was left behind fails the test even when the actions ran
 * on time.
 */
#include "ExternalShared/runtime/routines/BaseInvoker.h"

#include "RuntimeFixture.h"

#include "Engine/objects/SceneObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Has no behaviour of its own; it gives the invokers a component to own their waits, whose id the
// tests can count them by.
struct RoutineHost : Engine::Component {};

// Every line notes the real time since the test started adding.
class InvokerTest : public RuntimeTests::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        hostComponent = Engine::SceneObject::Create("host")->AddComponent<RoutineHost>();
        unscaled = std::make_unique<UnScaledInvoker>(*hostComponent);
        scaled = std::make_unique<ScaledInvoker>(*hostComponent);
        // Taken after the base has already stepped one frame, so the noted times begin at 0.
        start = Engine::Time::RealTime();
    }
    void TearDown() override {
        // The invokers were given a reference to the component, so they go before the base
        // destroys the engine it lives in.
        unscaled.reset();
        scaled.reset();
        RuntimeTest::TearDown();
    }

    std::function<void()> Note(const std::string& tag) {
        return [this, tag] {
            // The time is read when the action runs, not when the note is made.
            lines.push_back(tag + "@" + std::to_string(Engine::Time::RealTime() - start));
        };
    }
    // Formats like the note does, with six decimals, so the texts can be compared directly;
    // quarter-second times are exact in both.
    std::string At(const std::string& tag, double seconds) { return tag + "@" + std::to_string(seconds); }

    // Runs frames and checks after each that no more waits are alive than there are
    // invokers with pending items.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            host->Step(kFrame);
            // An invoker with several items still counts once: it waits for its first item, not
            // for each of them.
            const std::size_t busy =
                (unscaled->MethodList().empty() ? 0u : 1u) + (scaled->MethodList().empty() ? 0u : 1u);
            EXPECT_LE(host->Routines().CountOwnedBy(hostComponent->Id()), busy) << "frame " << i;
        }
    }

    RoutineHost* hostComponent = nullptr;
    std::unique_ptr<UnScaledInvoker> unscaled;
    std::unique_ptr<ScaledInvoker> scaled;
    float start = 0.0f;
};

TEST_F(InvokerTest, ItemsRunInDelayOrderAndEqualDelaysInAddOrder) {
    unscaled->Add(Note("A"), 2.0f, "a");
    unscaled->Add(Note("B"), 1.0f, "b");
    unscaled->Add(Note("C"), 2.0f, "c");
    ASSERT_EQ(unscaled->MethodList().size(), 3u);
    // The list is sorted on adding, by delay first; A and C share 2 s and keep the order in which
    // they were added.
    EXPECT_EQ(unscaled->MethodList()[0].Name, "b");
    EXPECT_EQ(unscaled->MethodList()[2].Name, "c");
    Frames(10);
    EXPECT_EQ(lines, (std::vector<std::string>{At("B", 1.0), At("A", 2.0), At("C", 2.0)}));
    EXPECT_FALSE(unscaled->IsWaiting());
}

TEST_F(InvokerTest, ZeroDelayOnAnEmptyInvokerRunsBeforeAddReturns) {
    unscaled->Add(Note("now"), 0.0f);
    EXPECT_EQ(lines, (std::vector<std::string>{At("now", 0.0)}));
    EXPECT_TRUE(unscaled->MethodList().empty());
    EXPECT_FALSE(unscaled->IsWaiting());
}

TEST_F(InvokerTest, CancelRemovesEveryItemOfTheNameAndRestartsTheWait) {
    unscaled->Add(Note("x1"), 0.5f, "x");
    unscaled->Add(Note("keep"), 1.0f, "keep");
    unscaled->Add(Note("x2"), 1.5f, "x");
    // The running wait was meant for x1 at 0.5 s. It has to be restarted, or it would end then and
    // run "keep" half a second early.
    unscaled->CancelMethod("x");
    ASSERT_EQ(unscaled->MethodList().size(), 1u);
    Frames(8);
    EXPECT_EQ(lines, (std::vector<std::string>{At("keep", 1.0)}));
}

TEST_F(InvokerTest, ScaledItemsStandStillAtTimeScaleZero) {
    Engine::Time::SetTimeScale(0.0f);
    scaled->Add(Note("scaled"), 0.5f);
    unscaled->Add(Note("unscaled"), 0.5f);
    Frames(8);
    EXPECT_EQ(lines, (std::vector<std::string>{At("unscaled", 0.5)}));
    EXPECT_EQ(scaled->MethodList().size(), 1u);

    Engine::Time::SetTimeScale(1.0f);
    // Three frames cover the 0.5 s delay with one to spare; the time spent at scale 0 counted for
    // nothing.
    Frames(3);
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_TRUE(scaled->MethodList().empty());
}

TEST_F(InvokerTest, MethodDeltaCountsDownOnTheInvokersClock) {
    unscaled->Add(Note("n"), 2.0f, "n");
    Frames(2);
    // Two frames of the 2 s have passed, which leaves 1.5. An unknown name gives 0, so 0 alone
    // does not prove that an item is due.
    EXPECT_FLOAT_EQ(unscaled->GetMethodDelta("n"), 1.5f);
    EXPECT_EQ(unscaled->GetMethodDelta("missing"), 0.0f);
}

// An action that invokes again with delay 0 must leave exactly one wait behind: the later
// items then run on time, and no wait ever finishes on an empty list.
TEST_F(InvokerTest, ReentrantZeroDelayKeepsOneWait) {
    unscaled->Add(
        [this] {
            Note("X")();
            // Added while the invoker is still busy running X, and it runs at the same time, 1.0,
            // ahead of the items already queued.
            unscaled->Add(Note("Y"), 0.0f, "y");
        },
        1.0f, "x");
    unscaled->Add(Note("Z"), 2.0f, "z");
    unscaled->Add(Note("W"), 3.0f, "w");
    Frames(16);
    EXPECT_EQ(lines, (std::vector<std::string>{At("X", 1.0), At("Y", 1.0), At("Z", 2.0), At("W", 3.0)}));
    EXPECT_EQ(host->Routines().CountOwnedBy(hostComponent->Id()), 0u);
    EXPECT_FALSE(Engine::Log::Contains("", Engine::LogLevel::Exception));
}

// A wait left behind by the re-entrant case would still finish after Z's delay and run the
// next item, W, a second early once Z is cancelled.
TEST_F(InvokerTest, ReentrantZeroDelayThenCancelRunsTheNextItemOnTime) {
    // Y runs from within the action of "x" at 1 s, which is when a second wait could be started by
    // mistake.
    unscaled->Add([this] { unscaled->Add(Note("Y"), 0.0f, "y"); }, 1.0f, "x");
    unscaled->Add(Note("Z"), 2.0f, "z");
    unscaled->Add(Note("W"), 3.0f, "w");
    Frames(4);
    ASSERT_EQ(lines, (std::vector<std::string>{At("Y", 1.0)}));
    unscaled->CancelMethod("z");
    // Four and eight frames make exactly 3 s, the due time of W; a wait still tied to Z would run
    // it at 2 s.
    Frames(8);
    EXPECT_EQ(lines, (std::vector<std::string>{At("Y", 1.0), At("W", 3.0)}));
}

TEST_F(InvokerTest, ReentrantAddOfAnEarlierItemFromAnAction) {
    unscaled->Add(
        [this] {
            Note("first")();
            // Due at 0.5 + 0.5 = 1.0 s, before the item already queued for 2 s, so the next wait
            // must be for this one.
            unscaled->Add(Note("inner"), 0.5f);
        },
        0.5f);
    unscaled->Add(Note("late"), 2.0f);
    Frames(12);
    EXPECT_EQ(lines, (std::vector<std::string>{At("first", 0.5), At("inner", 1.0), At("late", 2.0)}));
}

TEST_F(InvokerTest, AThrowingActionIsLoggedAndTheOthersGoOn) {
    // The exception must not escape into the host's step or break the chain of waits: the next
    // item still runs at its own 1 s.
    unscaled->Add([] { throw std::runtime_error("boom"); }, 0.5f);
    unscaled->Add(Note("after"), 1.0f);
    Frames(6);
    EXPECT_TRUE(Engine::Log::Contains("boom", Engine::LogLevel::Exception));
    EXPECT_EQ(lines, (std::vector<std::string>{At("after", 1.0)}));
}

TEST_F(InvokerTest, FinishingAnEmptyListDoesNothing) {
    // Called directly with nothing queued; the empty log shows that neither call reported an
    // error.
    unscaled->InvokeFinished();
    scaled->InvokeFinished();
    EXPECT_TRUE(Engine::Log::Captured().empty());
}

TEST_F(InvokerTest, RefreshRestartsTheWaitWithUpToDateDelays) {
    unscaled->Add(Note("r"), 1.0f);
    Frames(2);
    // Takes the 0.5 s already waited off the delay before waiting again, so the item still runs at
    // 1 s and not at 1.5 s.
    unscaled->Refresh();
    EXPECT_FLOAT_EQ(unscaled->MethodList()[0].Delay, 0.5f);
    Frames(3);
    EXPECT_EQ(lines, (std::vector<std::string>{At("r", 1.0)}));
}

TEST_F(InvokerTest, AnInactiveHostLeavesItemsWaitingUntilItIsBack) {
    hostComponent->Owner().SetActive(false);
    unscaled->Add(Note("held"), 0.25f);
    Frames(4);
    EXPECT_TRUE(lines.empty());
    hostComponent->Owner().SetActive(true);
    // The item is 0.75 s overdue, so it runs inside this call, with no further frame needed.
    unscaled->Refresh(); // as the next scene load does
    EXPECT_EQ(lines, (std::vector<std::string>{At("held", 1.0)}));
}

} // namespace
