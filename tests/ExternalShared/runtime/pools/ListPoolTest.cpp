// The stack pools and the static list pools.

#include "ExternalShared/collections/Errors.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/runtime/pools/ListPools.h"
#include "ExternalShared/runtime/pools/ObjectPools.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Vexo::Helpers::BufferedListPool;
using Vexo::Helpers::BufferedListPool2;
using Vexo::Helpers::ListPool;

// The pools under test are static and shared by the whole process. Resetting before and after each
// test keeps lists left in them from reaching the next test, whatever order the tests run in.
class ListPoolTest : public ::testing::Test {
protected:
    void SetUp() override { FrameworkStatics::ResetForTests(); }
    void TearDown() override { FrameworkStatics::ResetForTests(); }
};

struct Item {
    int uses = 0;
};

// Three gets create three objects, and one release leaves 2 active and 1 inactive. The fourth get
// reuses the released one, so the get action has run 4 times for 3 objects. Releasing null is
// ignored, or the inactive count would rise to 1.
TEST_F(ListPoolTest, ObjectPoolCountsAndHandsBackTheReleasedObject) {
    int gets = 0, releases = 0;
    Vexo::Helpers::ObjectPool<Item> pool([&](Item&) { ++gets; }, [&](Item& item) {
        ++releases;
        ++item.uses;
    });
    Item* a = pool.Get();
    pool.Get();
    pool.Get();
    pool.Release(a);
    EXPECT_EQ(pool.countAll(), 3);
    EXPECT_EQ(pool.countActive(), 2);
    EXPECT_EQ(pool.countInactive(), 1);
    EXPECT_EQ(pool.Get(), a);
    EXPECT_EQ(a->uses, 1);
    EXPECT_EQ(gets, 4);
    EXPECT_EQ(releases, 1);
    pool.Release(nullptr);
    EXPECT_EQ(pool.countInactive(), 0);
}

TEST_F(ListPoolTest, ObjectPoolUsesItsCreateAction) {
    Vexo::Helpers::ObjectPool<Item> pool(
        [] {
            auto item = std::make_unique<Item>();
            item->uses = 10;
            return item;
        },
        nullptr, nullptr);
    EXPECT_EQ(pool.Get()->uses, 10);
}

// The reset runs when a value is pushed, not when it is created or taken: "new1" comes out
// unchanged, while "a" returns as "a-reset". With the pool empty again, the factory makes "new2".
TEST_F(ListPoolTest, GameObjectPoolResetsOnPushOnly) {
    int made = 0;
    ObjectPool<std::string> pool([&] { return "new" + std::to_string(++made); }, [](std::string& s) { s += "-reset"; });
    EXPECT_EQ(pool.Get(), "new1");
    pool.Push("a");
    EXPECT_EQ(pool.Get(), "a-reset");
    EXPECT_EQ(pool.Get(), "new2");
}

TEST_F(ListPoolTest, ListPoolHandsBackTheSameListEmpty) {
    std::vector<int>* list = ListPool<int>::Get();
    list->assign({1, 2, 3});
    ListPool<int>::Release(list);
    ListPool<int>::Release(nullptr);
    std::vector<int>* again = ListPool<int>::Get();
    EXPECT_EQ(again, list);
    EXPECT_TRUE(again->empty());
    // The first list is still handed out here, so the pool has to supply another one.
    EXPECT_NE(ListPool<int>::Get(), list);
}

TEST_F(ListPoolTest, BufferedListPoolClearsButKeepsTheArray) {
    BufferedList<int>* list = BufferedListPool<int>::Get(20);
    EXPECT_EQ(list->Length, 0);
    EXPECT_GE(list->Buffer.Length(), 20);
    list->Add(5);
    const Vexo::Array<int> array = list->Buffer;
    BufferedListPool<int>::Release(list);
    BufferedList<int>* again = BufferedListPool<int>::Get();
    EXPECT_EQ(again, list);
    EXPECT_EQ(again->Length, 0);
    EXPECT_EQ(again->Buffer, array);
    // Reads a slot beyond the Length of 0 on purpose. The 5 stored earlier must have been wiped,
    // not just hidden by the shorter length.
    EXPECT_EQ(again->Buffer[0], 0);
}

#ifdef DEVELOPMENT_BUILD
TEST_F(ListPoolTest, ReleasingTwiceIsCaughtInDevelopmentBuilds) {
    std::vector<int>* list = ListPool<int>::Get();
    ListPool<int>::Release(list);
    EXPECT_THROW(ListPool<int>::Release(list), Vexo::InvalidOperationError);
    BufferedList<int>* buffered = BufferedListPool2<int>::Get();
    BufferedListPool2<int>::Release(buffered);
    EXPECT_THROW(BufferedListPool2<int>::Release(buffered), Vexo::InvalidOperationError);
    // The refused second release must not have stored the list again, or two later callers could
    // be given the same one.
    EXPECT_EQ(BufferedListPool2<int>::Pool().Length, 1);
}
#endif

// While a list waits in this pool its Length holds its capacity, so reading Length gives the sizes
// by which the pool is ordered.
std::vector<int> PooledCapacities() {
    std::vector<int> capacities;
    const auto& pool = BufferedListPool2<int>::Pool();
    for (int i = 0; i < pool.Length; ++i) capacities.push_back(pool.Buffer[i]->Length);
    return capacities;
}

// Releasing 8, 4 and 16 leaves the pool as 4, 8, 16. Get(5) passes over the 4 and takes the 8,
// leaving 4 and 16. When nothing fits, as with Get(32) on 4 and 8, the largest list is taken and
// its array grows to 32.
TEST_F(ListPoolTest, OrderedPoolTakesTheSmallestListThatFits) {
    struct Case {
        std::string name;
        std::vector<int> released;  // capacities released first, in this order
        std::optional<int> minLength;
        int handedOut;              // index into `released`, or -1 for a new list
        int capacity;
        // Equals the requested minimum, or 0 when Get is called without one.
        int length;
        std::vector<int> poolAfter;
    };
    const std::vector<Case> cases = {
        {"released out of order stay ascending; Get(5) takes the 8", {8, 4, 16}, 5, 0, 8, 5, {4, 16}},
        {"Get() takes the largest out of the pool", {8, 4, 16}, std::nullopt, 2, 16, 0, {4, 8}},
        {"too small for all: the largest grows", {4, 8}, 32, 1, 32, 32, {4}},
        {"the first list from index 1 that fits", {4, 8}, 6, 1, 8, 6, {4}},
        {"the smallest fits", {4, 8}, 3, 0, 4, 3, {8}},
        {"equal capacities keep release order", {8, 8}, 8, 0, 8, 8, {8}},
        {"empty pool: a new list of the length", {}, 2, -1, 4, 2, {}},
        {"empty pool: Get() hands out a list with an array", {}, std::nullopt, -1, 4, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pool keeps plain pointers to lists owned by the previous round, which are gone by
        // now, so it has to be emptied before it is used again.
        FrameworkStatics::ResetForTests();
        std::vector<std::unique_ptr<BufferedList<int>>> lists;
        for (int capacity : c.released) {
            lists.push_back(std::make_unique<BufferedList<int>>(capacity));
            // Leaves a non-zero slot behind, so that the check for zeros below proves the list was
            // wiped.
            lists.back()->Add(9);
            BufferedListPool2<int>::Release(lists.back().get());
        }
        BufferedList<int>* list = c.minLength ? BufferedListPool2<int>::Get(*c.minLength) : BufferedListPool2<int>::Get();
        if (c.handedOut >= 0) {
            EXPECT_EQ(list, lists[static_cast<std::size_t>(c.handedOut)].get());
        }
        ASSERT_TRUE(list->Buffer);
        EXPECT_EQ(list->Buffer.Length(), c.capacity);
        EXPECT_EQ(list->Length, c.length);
        for (int i = 0; i < list->Length; ++i) EXPECT_EQ(list->Buffer[i], 0);
        EXPECT_EQ(PooledCapacities(), c.poolAfter);
        if (c.handedOut < 0) BufferedListPool2<int>::Release(list); // a new list can go back
    }
}

TEST_F(ListPoolTest, OrderedPoolReleaseResetsSlotsAndRecordsCapacity) {
    BufferedList<int> list(8);
    for (int i = 0; i < 3; ++i) list.Add(7);
    BufferedListPool2<int>::Release(&list);
    // Only three items were added, but release sets Length to the full capacity of 8 and zeroes
    // all eight slots.
    EXPECT_EQ(list.Length, 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(list.Buffer[i], 0);
    BufferedListPool2<int>::Release(nullptr);
    EXPECT_EQ(PooledCapacities(), std::vector<int>{8});
    // Takes the list out again, because it lives on the stack and the static pool would otherwise
    // keep a pointer to it after this test returns.
    BufferedListPool2<int>::Get(1);
}

} // namespace
