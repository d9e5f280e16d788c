/*
 * Checks a completion handle whose copies share one state: one copy reports progress and
 * completes, another watches. Callbacks wait until Complete, or run at once if the operation is
 * already done. A default-constructed handle has nothing to wait for and behaves as finished.
 */
#include "Engine/routines/AsyncOperation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using Engine::AsyncOperation;

namespace {

TEST(AsyncOperationTest, EmptyOperationCountsAsDone) {
    AsyncOperation empty;
    EXPECT_TRUE(empty.IsDone());
    EXPECT_EQ(empty.Progress(), 1.0f);
    bool called = false;
    empty.OnCompleted([&] { called = true; });
    EXPECT_TRUE(called);
    // Both calls must be harmless on a handle with no state behind it.
    empty.SetProgress(0.5f);
    empty.Complete();
}

TEST(AsyncOperationTest, ProgressIsClampedAndCopiesShareTheState) {
    AsyncOperation producer = AsyncOperation::Create();
    AsyncOperation consumer = producer;
    EXPECT_FALSE(consumer.IsDone());
    EXPECT_EQ(consumer.Progress(), 0.0f);

    struct Case {
        float given;
        float expected;
    };
    // NaN needs its own case, since it fails every ordering comparison and would slip through a
    // plain clamp. Going from 0.25 to 0 also shows that progress may fall.
    for (Case c : {Case{0.25f, 0.25f}, Case{-1.0f, 0.0f}, Case{2.0f, 1.0f}, Case{std::nanf(""), 0.0f}}) {
        producer.SetProgress(c.given);
        EXPECT_EQ(consumer.Progress(), c.expected) << c.given;
    }
    producer.Complete();
    EXPECT_TRUE(consumer.IsDone());
    producer.SetProgress(0.5f);
    EXPECT_EQ(consumer.Progress(), 1.0f) << "a finished operation keeps 1";
}

TEST(AsyncOperationTest, CompletionCallbacksRunOnceInOrder) {
    AsyncOperation operation = AsyncOperation::Create();
    std::vector<int> calls;
    operation.OnCompleted([&] { calls.push_back(1); });
    operation.OnCompleted([&] {
        calls.push_back(2);
        operation.OnCompleted([&] { calls.push_back(3); }); // added while completing: runs at once
    });
    // A null callback is ignored; if stored, it would be called during Complete.
    operation.OnCompleted(nullptr);
    EXPECT_TRUE(calls.empty());
    operation.Complete();
    // The second call must not run the callbacks again.
    operation.Complete();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    operation.OnCompleted([&] { calls.push_back(4); });
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 4}));
}

// The first callback deletes the only handle while Complete is still running on it, so the
// remaining callbacks must not depend on that handle.
TEST(AsyncOperationTest, CallbackMayDropTheLastCopy) {
    auto* holder = new AsyncOperation(AsyncOperation::Create());
    bool called = false;
    holder->OnCompleted([&] {
        delete holder;
        holder = nullptr;
    });
    holder->OnCompleted([&] { called = true; });
    AsyncOperation* self = holder;
    self->Complete();
    EXPECT_TRUE(called);
    EXPECT_EQ(holder, nullptr);
}

} // namespace
