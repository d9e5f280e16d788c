/*
 * Checks a growable list that exposes its backing array as Buffer and its item count as Length,
 * both of which callers can write. The tests fill a list, edit it, then read the items straight
 * out of Buffer and compare the array's length with the growth they expect. Slots from Length to
 * the end of the array matter too, because removals have to clear them. Array handles are tested
 * first, since later checks use handle equality to tell a shared array from a copy. The last tests
 * walk event lists backwards while listeners remove themselves or each other.
 */
#include "ExternalShared/collections/BufferedList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <forward_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A vector knows its size, so the array is made exactly full: ListOf({1, 2, 3}) has capacity 3,
// and the next Add has to grow it.
BufferedList<int> ListOf(std::vector<int> items) { return BufferedList<int>(items); }

// Reads Buffer directly up to Length, so the result does not depend on the list's own iterator. A
// list without an array has Length 0 and gives an empty vector.
std::vector<int> Items(const BufferedList<int>& list) {
    std::vector<int> out;
    for (int i = 0; i < list.Length; ++i)
        out.push_back(list.Buffer[i]);
    return out;
}

TEST(ArrayTest, HandlesShareOneArrayAndNullIsNotEmpty) {
    Vexo::Array<int> none;
    Vexo::Array<int> empty(0);
    EXPECT_TRUE(none.IsNull());
    EXPECT_FALSE(empty.IsNull());
    EXPECT_EQ(empty.Length(), 0);
    EXPECT_THROW(none.Length(), Vexo::NullReferenceError);
    EXPECT_THROW(none.At(0), Vexo::NullReferenceError);
    EXPECT_THROW(Vexo::Array<int>(-1), Vexo::ArgumentOutOfRangeError);

    Vexo::Array<int> a{1, 2, 3};
    Vexo::Array<int> alias = a;
    alias[0] = 9;
    EXPECT_EQ(a[0], 9);
    EXPECT_TRUE(alias == a);
    // Equality compares handles, not contents: the copy holds the same three values and is still a
    // different array.
    EXPECT_FALSE(Vexo::Array<int>::CopyOf(a.Data(), 3) == a);
    EXPECT_EQ(Vexo::Array<int>::CopyOf(a.Data(), 3)[0], 9);
    EXPECT_THROW(a.At(3), Vexo::IndexOutOfRangeError);
    // Parentheses give a length and braces give elements, so (3) makes three zeros while {3} on
    // the next line makes one element.
    EXPECT_EQ(Vexo::Array<int>(3)[2], 0);
    EXPECT_EQ(Vexo::Array<int>{3}.Length(), 1);
}

// The append test of a slot must agree with the reported length for every kind of array: absent,
// empty, its own length, and a header rewritten below or beyond the elements it holds.
TEST(ArrayTest, HasSlotAgreesWithTheReportedLength) {
    struct Case {
        int length;            // -1: absent
        std::uintptr_t header; // 0: left as made
    };
    const Case cases[] = {{-1, 0}, {0, 0}, {1, 0}, {3, 0}, {8, 0}, {8, 5}, {8, 1}, {8, 108}, {3, 4}};
    for (const Case& c : cases) {
        Vexo::Array<int> array = c.length < 0 ? Vexo::Array<int>() : Vexo::Array<int>(c.length);
        std::uintptr_t made = 0;
        if (c.header != 0) {
            // The true length is saved and put back at the end of the case, so that the array is
            // not destroyed with a header that misstates its elements. The checks in between are
            // EXPECTs, which let the loop reach that restore even after a failure.
            made = array.Header()->length;
            array.Header()->length = c.header;
        }
        for (int i = -3; i < 12; ++i) {
            // The expected answer comes from LengthOrZero, which accepts an absent array where
            // Length would throw. Slots -3 to 11 cover negative indexes, the longest array of 8
            // and some slots beyond it.
            const bool inside = i >= 0 && i < array.LengthOrZero();
            EXPECT_EQ(array.HasSlot(i), inside)
                << "length " << c.length << ", header " << c.header << ", slot " << i;
        }
        if (c.header != 0) array.Header()->length = made;
    }
}

TEST(BufferedListTest, NewListOwnsNoArray) {
    BufferedList<int> list;
    EXPECT_TRUE(list.Buffer.IsNull());
    EXPECT_EQ(list.Length, 0);
    EXPECT_TRUE(list.ToArray().IsNull());
    EXPECT_FALSE(list.Contains(0));
    EXPECT_EQ(list.IndexOf(0), -1);
    list.Clear();
    EXPECT_TRUE(list.Buffer.IsNull());
    // Pop on an empty list returns the default value, unlike Last, which throws.
    EXPECT_EQ(list.Pop(), 0);
    EXPECT_TRUE(list.ToApproximateArray().IsNull());
    int visited = 0;
    // Adding 1 makes a wrongly visited zero item count as well; a plain sum would hide it.
    for (int item : list)
        visited += item + 1;
    EXPECT_EQ(visited, 0);
}

TEST(BufferedListTest, CapacityConstructorDistinguishesEmptyFromAbsent) {
    EXPECT_EQ(BufferedList<int>(0).Buffer.Length(), 0);
    EXPECT_EQ(BufferedList<int>(6).Buffer.Length(), 6);
    // A negative capacity means no array at all. The tables below use -1 for that starting state.
    EXPECT_TRUE(BufferedList<int>(-1).Buffer.IsNull());

    BufferedList<int> empty(0);
    empty.Add(1);
    // Doubling a capacity of 0 would stay at 0, so growth starts from four slots.
    EXPECT_EQ(empty.Buffer.Length(), 4);
}

TEST(BufferedListTest, CollectionConstructor) {
    BufferedList<int> sized(std::vector<int>{7, 8, 9});
    EXPECT_EQ(sized.Buffer.Length(), 3);
    EXPECT_EQ(Items(sized), (std::vector<int>{7, 8, 9}));

    // A sequence that does not know its count is appended into an array of four.
    std::forward_list<int> unsized{1, 2, 3, 4, 5};
    BufferedList<int> appended(unsized);
    // The first four items fill the array of four and the fifth doubles it to 8. The sized source
    // above got exactly 3 slots.
    EXPECT_EQ(appended.Buffer.Length(), 8);
    EXPECT_EQ(Items(appended), (std::vector<int>{1, 2, 3, 4, 5}));
}

// A Length written by a caller beyond the array (or below zero) must not let Add store outside
// it: the store fails with an index error and the list is left as it was.
TEST(BufferedListTest, AddWithALengthOutsideTheArrayFails) {
    struct Case {
        int capacity; // -1: no array
        int length;
    };
    // Add grows a full array only when Length equals its capacity. {0, 3} must therefore fail,
    // although an array of four would have a slot 3. {-1, 4} points just past the four slots that
    // a first array has.
    const Case cases[] = {{4, 5}, {4, 9}, {4, -1}, {-1, 4}, {-1, -2}, {0, 3}};
    for (const Case& c : cases) {
        BufferedList<int> list(c.capacity);
        const Vexo::Array<int> before = list.Buffer;
        list.Length = c.length;
        EXPECT_THROW(list.Add(7), Vexo::IndexOutOfRangeError) << c.capacity << " / " << c.length;
        EXPECT_EQ(list.Length, c.length);
        // For a list that began without an array only Length is checked, which leaves open whether
        // a first array was made before the store failed.
        if (c.capacity >= 0) {
            EXPECT_TRUE(list.Buffer == before) << c.capacity << " / " << c.length;
        }
    }
    // A list without an array whose Length a caller left at a slot of the first array: the
    // array is made and the item stored there.
    BufferedList<int> list;
    list.Length = 2;
    list.Add(7);
    EXPECT_EQ(list.Buffer.Length(), 4);
    EXPECT_EQ(list.Buffer[2], 7);
    EXPECT_EQ(list.Length, 3);
}

struct GrowthCase {
    int startCapacity; // -1: a new list without an array
    int adds;
    int expectedCapacity;
};

TEST(BufferedListTest, AddGrowsByDoublingTheCapacity) {
    // Each step doubles the capacity that is there. From no array, 17 adds go through 4, 8 and 16
    // to 32; from 3, 7 adds go through 6 to 12. {3, 3, 3} shows that filling the last slot does
    // not grow the array yet.
    const GrowthCase cases[] = {
        {-1, 1, 4}, {-1, 4, 4}, {-1, 5, 8}, {-1, 17, 32}, {0, 1, 4},
        {3, 3, 3},  {3, 4, 6},  {3, 7, 12}, {1, 2, 4},
    };
    for (const GrowthCase& c : cases) {
        BufferedList<int> list(c.startCapacity);
        for (int i = 0; i < c.adds; ++i)
            list.Add(i);
        EXPECT_EQ(list.Buffer.Length(), c.expectedCapacity)
            << "start " << c.startCapacity << ", adds " << c.adds;
        // An ASSERT, because the loop below would index past the items if the count were wrong.
        ASSERT_EQ(list.Length, c.adds);
        for (int i = 0; i < c.adds; ++i)
            EXPECT_EQ(list.Buffer[i], i);
    }
}

struct LargerCase {
    int startCapacity;
    int items;
    int request;
    int expectedCapacity;
};

TEST(BufferedListTest, MakeLargerThanJumpsToAPowerOfTwoAndNeverShrinks) {
    // Unlike Add, the request goes to a power of two of at least four: from capacity 3 a request
    // of 5 gives 8, where doubling would give 6. Capacity 16 stays at 16 for requests of 12 and 3.
    const LargerCase cases[] = {
        {-1, 0, 5, 8},   {-1, 0, 3, 4}, {-1, 0, 0, 4}, {16, 10, 12, 16},
        {16, 10, 3, 16}, {3, 3, 5, 8},  {5, 5, 9, 16},
    };
    for (const LargerCase& c : cases) {
        BufferedList<int> list(c.startCapacity);
        for (int i = 0; i < c.items; ++i)
            list.Add(i + 1);
        list.MakeLargerThan(c.request);
        EXPECT_EQ(list.Buffer.Length(), c.expectedCapacity) << "request " << c.request;
        EXPECT_EQ(list.Length, c.items);
        for (int i = 0; i < c.items; ++i)
            EXPECT_EQ(list.Buffer[i], i + 1);
    }
}

TEST(BufferedListTest, AddRangeGrowsToAPowerOfTwo) {
    BufferedList<int> list;
    list.AddRange(Vexo::Array<int>{1, 2, 3, 4, 5});
    EXPECT_EQ(list.Buffer.Length(), 8);
    EXPECT_EQ(Items(list), (std::vector<int>{1, 2, 3, 4, 5}));

    BufferedList<int> none;
    none.AddRange(Vexo::Array<int>(0));
    // Even an empty range gives a list without an array its first four slots.
    EXPECT_EQ(none.Buffer.Length(), 4);
    EXPECT_EQ(none.Length, 0);

    // The second argument is how many items to take from the front of the source, so 8 is left
    // out.
    list.AddRange(Vexo::Array<int>{6, 7, 8}, 2);
    EXPECT_EQ(Items(list), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST(BufferedListTest, AddRangeOfItsOwnBufferDuplicatesTheItems) {
    BufferedList<std::shared_ptr<int>> list;
    list.Add(std::make_shared<int>(1));
    list.Add(std::make_shared<int>(2));
    list.Add(std::make_shared<int>(3));
    list.Add(std::make_shared<int>(4));
    // The array holds four items in four slots and must grow to take four more.
    list.AddRange(list.Buffer, list.Length); // forces growth while the old buffer is the source
    ASSERT_EQ(list.Length, 8);
    for (int i = 0; i < 8; ++i) {
        // A null here would mean that growth had moved the pointers out of the old array before
        // they were read as the source.
        ASSERT_TRUE(list.Buffer[i]) << i;
        EXPECT_EQ(*list.Buffer[i], i % 4 + 1);
    }
}

TEST(BufferedListTest, InsertShiftsOrAppendsPastTheEnd) {
    BufferedList<int> list = ListOf({1, 2, 3});
    // An index past the end appends instead of leaving a gap: 9 lands in slot 3, not in slot 7.
    list.Insert(7, 9);
    EXPECT_EQ(Items(list), (std::vector<int>{1, 2, 3, 9}));

    BufferedList<int> front = ListOf({1, 2, 3});
    front.Insert(0, 0);
    EXPECT_EQ(Items(front), (std::vector<int>{0, 1, 2, 3}));
    front.Insert(2, 5);
    EXPECT_EQ(Items(front), (std::vector<int>{0, 1, 5, 2, 3}));

    BufferedList<int> fresh;
    // Index 3 would fit into the new array of four, but the item still goes to slot 0, because the
    // limit is Length and not the capacity.
    fresh.Insert(3, 4);
    EXPECT_EQ(Items(fresh), (std::vector<int>{4}));
    EXPECT_EQ(fresh.Buffer.Length(), 4);
}

TEST(BufferedListTest, PushOnAFullListGrowsAndAppendsOnce) {
    BufferedList<int> list(4);
    for (int i = 0; i < 4; ++i)
        list.Add(i);
    list.Push(42);
    // Length 5, together with the item being found at slot 4, rules out a push that stores the
    // item once while growing and again afterwards.
    EXPECT_EQ(list.Length, 5);
    EXPECT_EQ(list.Buffer.Length(), 8);
    EXPECT_EQ(list.Buffer[4], 42);
    EXPECT_EQ(list.IndexOf(42), 4);
    EXPECT_EQ(list.Pop(), 42);
    EXPECT_EQ(list.Pop(), 3);
    EXPECT_EQ(Items(list), (std::vector<int>{0, 1, 2}));
}

TEST(BufferedListTest, RemovingAndSearching) {
    BufferedList<int> list = ListOf({5, 6, 5});
    // Only the first match goes; the second 5 stays and moves to index 1.
    EXPECT_TRUE(list.Remove(5));
    EXPECT_EQ(Items(list), (std::vector<int>{6, 5}));
    EXPECT_FALSE(list.Remove(9));
    EXPECT_TRUE(list.Contains(5));
    EXPECT_EQ(list.IndexOf(5), 1);

    BufferedList<int> three = ListOf({1, 2, 3});
    // RemoveAt ignores an index outside the items, while the index operator throws for the same
    // values.
    three.RemoveAt(-1);
    three.RemoveAt(3);
    EXPECT_EQ(Items(three), (std::vector<int>{1, 2, 3}));
    three.RemoveAt(0);
    EXPECT_EQ(Items(three), (std::vector<int>{2, 3}));
    EXPECT_EQ(three[2], 0); // the vacated slot, still inside the capacity

    BufferedList<int> noArray;
    noArray.RemoveAt(0);
    EXPECT_FALSE(noArray.Remove(0));
}

TEST(BufferedListTest, IndexOfReachesOnlyItemsInUse) {
    BufferedList<int> list(8);
    list.Add(1);
    EXPECT_EQ(list.IndexOf(0), -1); // slots [Length, capacity) hold 0 but are not items
}

// Vacated slots must not keep removed objects alive.
class VacatedSlotsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The local pointer dies at the end of each pass, so the list is left as the sole owner of
        // the objects. A weak pointer in watch then expires exactly when the list lets go of its
        // item.
        for (int i = 0; i < 5; ++i) {
            auto item = std::make_shared<int>(i);
            watch.push_back(item);
            list.Add(item);
        }
        // Five adds have already grown the array to 8, so this call only states the capacity that
        // the tests rely on: five items and three spare slots.
        list.MakeLargerThan(8);
    }
    // Checks each slot from Length to the end of the array, where a forgotten pointer would keep
    // its object alive unseen.
    void ExpectTailEmpty() {
        for (int i = list.Length; i < list.Buffer.Length(); ++i)
            EXPECT_EQ(list.Buffer[i], nullptr) << "slot " << i;
    }

    BufferedList<std::shared_ptr<int>> list;
    // Item i holds the value i, so watch[i] follows the object that started in slot i.
    std::vector<std::weak_ptr<int>> watch;
};

TEST_F(VacatedSlotsTest, RemoveAtReleasesTheLastSlot) {
    // Items 2, 3 and 4 move down one slot. Slot 4 would then still hold a second pointer to item 4
    // if it were not cleared.
    list.RemoveAt(1);
    EXPECT_TRUE(watch[1].expired());
    EXPECT_EQ(list.Length, 4);
    EXPECT_EQ(*list.Buffer[1], 2);
    ExpectTailEmpty();
}

TEST_F(VacatedSlotsTest, PopReleasesTheItem) {
    std::shared_ptr<int> popped = list.Pop();
    EXPECT_EQ(*popped, 4);
    // Pop hands the pointer to the caller, so this copy has to go before the object can expire.
    popped.reset();
    EXPECT_TRUE(watch[4].expired());
    ExpectTailEmpty();
}

TEST_F(VacatedSlotsTest, RemoveAllIsStableAndReleases) {
    // Items 1 and 3 go. The survivors 0, 2 and 4 close the gaps in their old order, and two slots
    // are left to clear.
    EXPECT_EQ(list.RemoveAll([](const std::shared_ptr<int>& p) { return *p % 2 == 1; }), 2);
    ASSERT_EQ(list.Length, 3);
    EXPECT_EQ(*list.Buffer[0], 0);
    EXPECT_EQ(*list.Buffer[1], 2);
    EXPECT_EQ(*list.Buffer[2], 4);
    EXPECT_TRUE(watch[1].expired());
    EXPECT_TRUE(watch[3].expired());
    ExpectTailEmpty();
}

TEST_F(VacatedSlotsTest, ClearResetsTheWholeCapacity) {
    list.Length = 2; // a soft clear leaves slots 2..4 filled beyond Length
    list.Clear();
    EXPECT_EQ(list.Length, 0);
    EXPECT_EQ(list.Buffer.Length(), 8);
    for (const auto& w : watch)
        EXPECT_TRUE(w.expired());
    ExpectTailEmpty();
}

TEST(BufferedListTest, RemoveAllTolerance) {
    BufferedList<int> list = ListOf({1, 2, 3, 4, 5});
    // A null predicate removes nothing and returns 0 instead of failing.
    EXPECT_EQ(list.RemoveAll(nullptr), 0);
    EXPECT_EQ(BufferedList<int>().RemoveAll([](int) { return true; }), 0);
    EXPECT_EQ(list.RemoveAll([](int v) { return v % 2 == 0; }), 2);
    EXPECT_EQ(Items(list), (std::vector<int>{1, 3, 5}));
    // Two removed items leave two slots at the end, which go back to the default value.
    EXPECT_EQ(list.Buffer[3], 0);
    EXPECT_EQ(list.Buffer[4], 0);
}

TEST(BufferedListTest, TrimAndRelease) {
    BufferedList<int> list(8);
    for (int i = 0; i < 3; ++i)
        list.Add(i);
    list.Trim();
    // Trim cuts the array down to the three items. That leaves it full, so the next Add doubles it
    // to 6.
    EXPECT_EQ(list.Buffer.Length(), 3);
    EXPECT_EQ(Items(list), (std::vector<int>{0, 1, 2}));
    list.Add(3);
    EXPECT_EQ(list.Buffer.Length(), 6);

    BufferedList<int> empty(8);
    empty.Trim();
    // With no items there is nothing to keep, so Trim drops the array instead of leaving an empty
    // one.
    EXPECT_TRUE(empty.Buffer.IsNull());

    list.Release();
    EXPECT_TRUE(list.Buffer.IsNull());
    EXPECT_EQ(list.Length, 0);
}

TEST(BufferedListTest, ArraysOutOfTheList) {
    BufferedList<int> list = ListOf({1, 2, 3});
    list.MakeLargerThan(8);
    // ToArray hands out the live buffer with its spare slots, so a caller must not take its length
    // for the item count. ToArrayExact below makes a separate array of just the items.
    EXPECT_TRUE(list.ToArray() == list.Buffer);
    EXPECT_EQ(list.ToArray().Length(), 8);

    Vexo::Array<int> exact = list.ToArrayExact();
    EXPECT_FALSE(exact == list.Buffer);
    EXPECT_EQ(exact.Length(), 3);
    EXPECT_EQ(exact[2], 3);
    // Without a buffer the exact form gives an empty array, while ToArray gives a null one.
    EXPECT_EQ(BufferedList<int>().ToArrayExact().Length(), 0);
}

TEST(BufferedListTest, ToApproximateArrayLevels) {
    // The length is the smallest power of two that holds the items, with a minimum of 2: 5 items
    // give 8 and 9 give 16. The largest level is 65536.
    const std::pair<int, int> cases[] = {{1, 2}, {2, 2}, {3, 4}, {4, 4}, {5, 8}, {9, 16}, {65536, 65536}};
    for (auto [length, expected] : cases) {
        BufferedList<int> list;
        for (int i = 0; i < length; ++i)
            list.Add(i + 1);
        Vexo::Array<int> approx = list.ToApproximateArray();
        ASSERT_FALSE(approx.IsNull());
        EXPECT_EQ(approx.Length(), expected) << length;
        // The result is separate even where the sizes agree, as with 4 items in a buffer of 4.
        EXPECT_FALSE(approx == list.Buffer);
        EXPECT_EQ(approx[length - 1], length);
    }
    BufferedList<int> huge;
    // One item more than the largest level, so the list falls back to handing out its own buffer.
    for (int i = 0; i < 65537; ++i)
        huge.Add(i);
    EXPECT_TRUE(huge.ToApproximateArray() == huge.Buffer);
}

TEST(BufferedListTest, ToApproximateArrayReusesItsLevelArray) {
    BufferedList<int> list;
    for (int i = 1; i <= 7; ++i)
        list.Add(i);
    Vexo::Array<int> first = list.ToApproximateArray();
    list.RemoveAt(0);
    Vexo::Array<int> second = list.ToApproximateArray();
    // Seven and six items share the level of 8, so the second call refills the array that the
    // first returned. A caller that keeps the earlier result sees its contents change.
    EXPECT_TRUE(first == second);
    EXPECT_EQ(second.Length(), 8);
    EXPECT_EQ(second[0], 2);
    EXPECT_EQ(second[5], 7);
    // Slot 6 held 7 after the first call, so the refill has to clear what lies behind the six
    // items.
    EXPECT_EQ(second[6], 0);
    EXPECT_EQ(second[7], 0);

    list.Add(8);
    list.Add(9); // 8 items: same level; 9 items: the next one
    EXPECT_TRUE(list.ToApproximateArray() == first);
    list.Add(10);
    EXPECT_EQ(list.ToApproximateArray().Length(), 16);
}

TEST(BufferedListTest, CheckedAccessFailsWithoutChangingTheList) {
    BufferedList<int> noArray;
    EXPECT_THROW(noArray[0], Vexo::NullReferenceError);
    EXPECT_THROW(noArray.Last(), Vexo::NullReferenceError);

    BufferedList<int> empty(4);
    // With an array but no items the last index is -1, which makes this an index error instead of
    // a null error.
    EXPECT_THROW(empty.Last(), Vexo::IndexOutOfRangeError);
    EXPECT_EQ(empty[3], 0); // inside the capacity, beyond Length: allowed

    BufferedList<int> list = ListOf({1, 2, 3});
    EXPECT_EQ(list.Last(), 3);
    EXPECT_THROW(list[3], Vexo::IndexOutOfRangeError);
    EXPECT_THROW(list[-1], Vexo::IndexOutOfRangeError);
    EXPECT_THROW(list.Insert(-1, 9), Vexo::IndexOutOfRangeError);
    EXPECT_THROW(list.AddRange(Vexo::Array<int>()), Vexo::NullReferenceError);
    // A count larger than the source fails, where a smaller one takes just part of it.
    EXPECT_THROW(list.AddRange(Vexo::Array<int>{4, 5}, 3), Vexo::IndexOutOfRangeError);
    EXPECT_THROW(list.AddRange(Vexo::Array<int>{4, 5}, -1), Vexo::IndexOutOfRangeError);
    EXPECT_THROW(list.Sort(BufferedList<int>::Comparison()), Vexo::NullReferenceError);
    // None of the failed calls left a trace. The capacity of 3 also shows that AddRange checked
    // its count before it grew the array.
    EXPECT_EQ(Items(list), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(list.Buffer.Length(), 3);

    list[1] = 7; // the setter writes through
    EXPECT_EQ(list.Buffer[1], 7);
}

TEST(BufferedListTest, ComparisonSortIsStable) {
    using Pair = std::pair<int, char>;
    BufferedList<Pair> list(std::vector<Pair>{{1, 'a'}, {0, 'b'}, {1, 'c'}, {0, 'd'}});
    // Only the numbers are compared, so the letters show the original order among equals: b and d
    // for 0, then a and c for 1.
    list.Sort(BufferedList<Pair>::Comparison([](const Pair& x, const Pair& y) { return x.first - y.first; }));
    std::string order;
    for (const Pair& p : list)
        order += p.second;
    EXPECT_EQ(order, "bdac");

    BufferedList<int> one = ListOf({1});
    // A missing comparison throws for three items in the test above, but with one item it is not
    // needed and is accepted.
    one.Sort(BufferedList<int>::Comparison()); // fewer than two items: nothing to compare
}

struct Descending : IComparer<int> {
    int Compare(const int& a, const int& b) const override { return b - a; }
};

TEST(BufferedListTest, ComparerSortOrdersOnlyItemsInUse) {
    BufferedList<int> list = ListOf({3, 1, 2});
    list.MakeLargerThan(8);
    list.Buffer[5] = 99; // beyond Length: must stay where it is
    // The cast picks the comparer form of Sort. A null comparer there means the natural ascending
    // order, where an empty Comparison throws.
    list.Sort(static_cast<const IComparer<int>*>(nullptr));
    EXPECT_EQ(Items(list), (std::vector<int>{1, 2, 3}));
    Descending descending;
    list.Sort(&descending);
    EXPECT_EQ(Items(list), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(list.Buffer[5], 99);

    BufferedList<int> noArray;
    noArray.Sort(&descending);
}

// Never 0, so equal items compare "less" both ways: not a consistent ordering.
struct NeverEqual : IComparer<int> {
    int Compare(const int& a, const int& b) const override { return a <= b ? -1 : 1; }
};

// A sort that trusts its comparer can run past either end when the ordering is inconsistent. The
// list is exactly full, so such a step would leave the array at once. The final order is not
// checked, since this comparer defines none.
TEST(BufferedListTest, ComparerSortStaysInsideTheItemsWhateverTheComparer) {
    std::vector<int> items(100, 7);
    for (std::size_t i = 0; i < items.size(); i += 3)
        items[i] = static_cast<int>(i % 5);
    BufferedList<int> list(items); // full: the array holds exactly these items
    NeverEqual comparer;
    list.Sort(&comparer);
    EXPECT_EQ(list.Length, 100);
    EXPECT_EQ(list.Buffer.Length(), 100);
    std::vector<int> sorted = Items(list);
    std::sort(sorted.begin(), sorted.end());
    std::sort(items.begin(), items.end());
    EXPECT_EQ(sorted, items) << "the sort must only permute the items";
}

TEST(BufferedListTest, EnumeratorFollowsTheLiveList) {
    BufferedList<int> list = ListOf({1, 2, 3});
    // The enumerator keeps an index, not a snapshot. At 1 the list becomes 1, 2, 3, 4. At 2, in
    // slot 1, slot 0 is removed and leaves 2, 3, 4. The next slot is 2, which holds 4, so 3 is
    // skipped.
    auto e = list.GetEnumerator();
    std::vector<int> seen;
    while (e.MoveNext()) {
        seen.push_back(e.Current());
        if (e.Current() == 1) list.Add(4);      // appended meanwhile: visited
        if (e.Current() == 2) list.RemoveAt(0); // later items shift under the enumerator
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 4}));
    EXPECT_THROW(e.Reset(), Vexo::NotSupportedError);

    BufferedList<int> noArray;
    EXPECT_FALSE(noArray.GetEnumerator().MoveNext());

    auto disposed = list.GetEnumerator();
    disposed.Dispose();
    EXPECT_FALSE(disposed.MoveNext());
}

// Stands in for a subscriber that changes the list while it is being notified. The list pointer
// must be set before removeOnNotify is used.
struct Listener {
    BufferedList<Listener*>* list = nullptr;
    Listener* removeOnNotify = nullptr;
    int notified = 0;
    void Notify() {
        ++notified;
        if (removeOnNotify) list->Remove(removeOnNotify);
    }
};

// The event hub's walk: from Length - 1 down to 0, straight out of Buffer.
void Raise(BufferedList<Listener*>& list) {
    // One Notify removes at most one listener. After slot i at least i listeners remain, so slot i
    // - 1 is still filled and the walk does not meet a cleared slot.
    for (int i = list.Length - 1; i >= 0; --i)
        list.Buffer[i]->Notify();
}

TEST(EventQueueListTest, RefusesTheSameObjectTwice) {
    Listener a, b;
    EventQueueList<Listener*> list;
    list.Add(&a);
    list.Add(&a);
    list.Add(&b);
    EXPECT_EQ(list.Length, 2);
    EXPECT_TRUE(list.Remove(&a));
    EXPECT_FALSE(list.Contains(&a));

    EventList<std::shared_ptr<int>> shared;
    auto item = std::make_shared<int>(1);
    shared.Add(item);
    shared.Add(item);
    // Sameness is decided by the pointer, so a second object with an equal value is accepted while
    // the repeated pointer is refused.
    shared.Add(std::make_shared<int>(1)); // equal value, another object
    EXPECT_EQ(shared.Length, 2);
}

// Three listeners a, b, c registered in that order.
class ListenerWalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (Listener* l : {&a, &b, &c}) {
            l->list = &list;
            list.Add(l);
        }
    }
    Listener a, b, c;
    EventQueueList<Listener*> list;
};

TEST_F(ListenerWalkTest, ListenerRemovingItselfIsNotifiedOnceWithEveryOther) {
    b.removeOnNotify = &b;
    // The walk notifies c in slot 2, then b in slot 1, whose removal moves c down to slot 1. Slot
    // 0 still holds a, so nobody is missed. An upward walk would skip c here.
    Raise(list);
    EXPECT_EQ(a.notified, 1);
    EXPECT_EQ(b.notified, 1);
    EXPECT_EQ(c.notified, 1);
    EXPECT_EQ(list.Length, 2);
    // The slot that c left must be cleared, or the list would hold a stale listener beyond Length.
    EXPECT_EQ(list.Buffer[2], nullptr);
}

TEST_F(ListenerWalkTest, ListenerRemovingAnEarlierOne) {
    // Recorded behaviour: removing a listener below the walk's position shifts the rest
    // down, so the remover is reached a second time and the removed one is skipped.
    c.removeOnNotify = &a;
    // At slot 2, c removes a and the list becomes b, c. Slot 1 now holds c again, whose second
    // removal finds nothing, and slot 0 holds b.
    Raise(list);
    EXPECT_EQ(c.notified, 2);
    EXPECT_EQ(b.notified, 1);
    EXPECT_EQ(a.notified, 0);
    EXPECT_EQ(list.Length, 2);
}

} // namespace
