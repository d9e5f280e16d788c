/*
 * Measures heap use of lists that are worked over and over. Every test first brings its list to
 * working size, then opens an AllocationScope, repeats the same work and expects a count of zero.
 * The order matters: the scope must start after the warm-up, or the first growth would be counted.
 */
#include "ExternalShared/collections/BufferedList.h"
#include "ExternalShared/collections/VaryingLists.h"
#include "support/CountingAllocator.h"

#include <gtest/gtest.h>

namespace {

// A list cleared and refilled every frame stops allocating once it has reached its
// working size; the frames after the first fill must allocate nothing.
TEST(SteadyStateAllocationTest, ClearedAndRefilledListAllocatesNothingAfterItsFirstFill) {
    BufferedList<int> list;
    auto frame = [&list] {
        list.Clear();
        for (int i = 0; i < 100; ++i)
            list.Add(i);
        // Removing before inserting keeps the length at 100 or less (99, 100, then 99 after Pop),
        // so the first fill has already made all the room needed.
        list.RemoveAt(3);
        list.Insert(0, 7);
        list.Pop();
        list.RemoveAll([](int v) { return v % 10 == 0; });
        list.Length = 0; // the soft clear
        for (int i = 0; i < 100; ++i)
            list.Push(i);
    };
    frame();
    TestSupport::AllocationScope scope;
    for (int f = 0; f < 60; ++f)
        frame();
    EXPECT_EQ(scope.Count(), 0u);
}

TEST(SteadyStateAllocationTest, ApproximateArraysAreReusedAfterWarmUp) {
    BufferedList<int> list;
    for (int i = 0; i < 20; ++i)
        list.Add(i);
    list.ToApproximateArray();
    TestSupport::AllocationScope scope;
    for (int n = 0; n < 10; ++n) {
        // One out and one in holds the count at 20, the size of the warm-up call.
        list.RemoveAt(0);
        list.Add(n);
        list.ToApproximateArray();
    }
    EXPECT_EQ(scope.Count(), 0u);
}

TEST(SteadyStateAllocationTest, LendingAVertexListAllocatesNothing) {
    VaryingVector3List positions;
    for (int i = 0; i < 64; ++i)
        positions.Add(Engine::Vector3(1, 2, 3));
    TestSupport::AllocationScope scope;
    for (int n = 0; n < 10; ++n) {
        // The 40 items added next fit in the array grown for 64.
        positions.Length = 0;
        for (int i = 0; i < 40; ++i)
            positions.Add(Engine::Vector3(static_cast<float>(i), 0, 0));
        std::uintptr_t original = 0;
        Vexo::ArrayHeader* header = nullptr;
        Vexo::Array<Engine::Vector3> lent = positions.AsArrayOfLength(positions.Length, original, header);
        EXPECT_EQ(lent.Length(), 40);
        positions.ResetLength(original, header);
    }
    EXPECT_EQ(scope.Count(), 0u);
}

} // namespace
