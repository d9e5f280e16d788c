/*
 * Exercises the operation handle through its whole life: empty, in progress, completing and done.
 * Producer and consumer are copies of one handle, so what one sets the other reads. Completion is
 * final: progress stays at 1, and callbacks added afterwards run immediately.
 */
#include "Engine/routines/PendingOperation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using Engine::PendingOperation;

namespace {

TEST(PendingOperationTest, EmptyOperationCountsAsDone) {
    PendingOperation empty;
    EXPECT_TRUE(empty.IsDone());
    EXPECT_EQ(empty.Progress(), 1.0f);
    bool called = false;
    // With nothing pending, the callback has to run inside OnCompleted, as no later Complete would
    // trigger it.
    empty.OnCompleted([&] { called = true; });
    EXPECT_TRUE(called);
    empty.SetProgress(0.5f);
    empty.Complete();
}

TEST(PendingOperationTest, ProgressIsClampedAndCopiesShareTheState) {
    PendingOperation producer = PendingOperation::Create();
    PendingOperation consumer = producer;
    EXPECT_FALSE(consumer.IsDone());
    EXPECT_EQ(consumer.Progress(), 0.0f);

    struct Case {
        float given;
        float expected;
    };
    // The cases run on one operation in turn: -1 is raised to 0, 2 is lowered to 1, and NaN counts
    // as 0 rather than being stored.
    for (Case c : {Case{0.25f, 0.25f}, Case{-1.0f, 0.0f}, Case{2.0f, 1.0f}, Case{std::nanf(""), 0.0f}}) {
        producer.SetProgress(c.given);
        EXPECT_EQ(consumer.Progress(), c.expected) << c.given;
    }
    producer.Complete();
    EXPECT_TRUE(consumer.IsDone());
    producer.SetProgress(0.5f);
    EXPECT_EQ(consumer.Progress(), 1.0f) << "a finished operation keeps 1";
}

TEST(PendingOperationTest, CompletionCallbacksRunOnceInOrder) {
    PendingOperation operation = PendingOperation::Create();
    std::vector<int> calls;
    operation.OnCompleted([&] { calls.push_back(1); });
    operation.OnCompleted([&] {
        calls.push_back(2);
        // The operation must already count as done while its callbacks run, otherwise 3 would be
        // queued instead of following 2 directly.
        operation.OnCompleted([&] { calls.push_back(3); }); // added while completing: runs at once
    });
    operation.OnCompleted(nullptr);
    EXPECT_TRUE(calls.empty());
    operation.Complete();
    operation.Complete();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    operation.OnCompleted([&] { calls.push_back(4); });
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 4}));
}

TEST(PendingOperationTest, CallbackMayDropTheLastCopy) {
    auto* holder = new PendingOperation(PendingOperation::Create());
    bool called = false;
    // Captures holder by reference, so the test can see afterwards that the deletion took place.
    holder->OnCompleted([&] {
        delete holder;
        holder = nullptr;
    });
    holder->OnCompleted([&] { called = true; });
    // A second pointer is used for the call because the callback nulls holder. It dangles once
    // Complete returns and must not be used again.
    PendingOperation* self = holder;
    self->Complete();
    EXPECT_TRUE(called);
    EXPECT_EQ(holder, nullptr);
}

} // namespace
