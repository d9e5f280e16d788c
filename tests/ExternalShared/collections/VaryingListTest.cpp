/*
 * Pins down how a list lends its own array under a shorter reported length, and how two other list
 * types grow, trim and fail. AsArrayOfLength changes the length in the array's header and hands
 * back the old length and the header; ResetLength takes both and undoes the change. Until then the
 * list itself sees the shorter array, so the two calls belong together with no use of the list
 * between them. The forms that take an action do both steps themselves, even when the action
 * throws.
 */
#include "ExternalShared/collections/BaseEnumList.h"
#include "ExternalShared/collections/ListTemplate.h"
#include "ExternalShared/collections/VaryingLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A list of capacity 8 holding 0, 10, 20, 30, 40.
VaryingIntList FiveOfEight() {
    VaryingIntList list;
    list.MakeLargerThan(8);
    for (int i = 0; i < 5; ++i)
        list.Add(i * 10);
    return list;
}

TEST(VaryingListTest, LendsMinOfLengthAndRequestWithoutCopying) {
    // Each pair is the requested length and the length then reported. A request of 9 is cut to the
    // 5 items held, not to the capacity of 8.
    const std::pair<int, int> cases[] = {{5, 5}, {3, 3}, {9, 5}, {1, 1}};
    for (auto [request, reported] : cases) {
        VaryingIntList list = FiveOfEight();
        const Vexo::Array<int> before = list.Buffer;
        std::uintptr_t original = 0;
        Vexo::ArrayHeader* header = nullptr;
        Vexo::Array<int> lent = list.AsArrayOfLength(request, original, header);
        EXPECT_TRUE(lent == before) << request;
        EXPECT_EQ(lent.Length(), reported) << request;
        int sum = 0;
        for (int v : lent)
            sum += v; // a whole-array consumer sees only the lent elements
        // The items are 0, 10, 20 and so on, so the first n add up to 10 * n(n-1)/2: 100 for 5, 30
        // for 3, 0 for 1.
        EXPECT_EQ(sum, 10 * (reported * (reported - 1) / 2));
        // The value to restore is the array's capacity, not the list's Length of 5.
        EXPECT_EQ(original, 8u);
        list.ResetLength(original, header);
        EXPECT_EQ(list.Buffer.Length(), 8);
        EXPECT_EQ(list.Length, 5);
        EXPECT_TRUE(list.Buffer == before);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(list.Buffer[i], i * 10);
    }
}

// A length written back wrongly (a value from another list) must not let a loop over the
// array run past its elements: under the sanitizer build this is where it would show.
TEST(VaryingListTest, ALengthBeyondTheArrayIsNeverReported) {
    VaryingIntList list = FiveOfEight();
    std::uintptr_t original = 0;
    Vexo::ArrayHeader* header = nullptr;
    const Vexo::Array<int> lent = list.AsArrayOfLength(5, original, header);
    // Writes 108 into the header of an array that holds 8 elements; the checks below expect
    // length, end and index test to stop at 8.
    list.ResetLength(original + 100, header);
    EXPECT_EQ(lent.Length(), 8);
    EXPECT_EQ(lent.LengthOrZero(), 8);
    EXPECT_EQ(lent.end() - lent.begin(), 8);
    EXPECT_THROW(lent.At(8), Vexo::IndexOutOfRangeError);
    int sum = 0;
    for (int v : lent)
        sum += v;
    // 0 + 10 + 20 + 30 + 40, plus three unused slots that hold 0.
    EXPECT_EQ(sum, 100);
    list.ResetLength(original, header);
    EXPECT_EQ(list.Buffer.Length(), 8);
}

// Add measures the array by the length it reports: a lent array is full at its lent length (so
// the list grows from it, which is why nothing may touch a list while it lends); a lent length
// below Length puts the next slot outside the array, an index error; and a length written back
// too large never lets Add store past the elements the array holds.
TEST(VaryingListTest, AddGoesByTheReportedLength) {
    struct Case {
        int items;             // in a list of capacity 8
        std::uintptr_t header; // written into the array's header for the Add
        int capacityAfter;     // 0: the Add fails with an index error
        bool sameArray;
    };
    // Header 8 leaves slot 5 free. Header 5 makes the array look full, so it doubles from 5 to 10.
    // Header 3 is not taken for full, so there is no growth and index 5 falls outside. Header 108
    // counts as the real 8: room for a sixth item, but full with 8 items, so that list doubles to
    // 16.
    const Case cases[] = {
        {5, 8, 8, true}, {5, 5, 10, false}, {5, 3, 0, true}, {5, 108, 8, true}, {8, 108, 16, false},
    };
    for (const Case& c : cases) {
        VaryingIntList list;
        list.MakeLargerThan(8);
        for (int i = 0; i < c.items; ++i)
            list.Add(i * 10);
        const Vexo::Array<int> before = list.Buffer;
        // The header lies directly before the first element, so stepping back by its size reaches
        // the length that Add will read.
        Vexo::ArrayHeader* header = reinterpret_cast<Vexo::ArrayHeader*>(
            static_cast<unsigned char*>(list.GetBufferPointer()) - sizeof(Vexo::ArrayHeader));
        header->length = c.header;
        bool failed = false;
        try {
            list.Add(99);
        } catch (const Vexo::IndexOutOfRangeError&) {
            failed = true;
        }
        // Restores the old array's length before the checks. After a growth this header belongs to
        // the array in before, no longer to list.Buffer.
        header->length = 8;
        const std::string what = std::to_string(c.items) + " items, header " + std::to_string(c.header);
        EXPECT_EQ(failed, c.capacityAfter == 0) << what;
        EXPECT_EQ(list.Buffer == before, c.sameArray) << what;
        // Stops the case here on a mismatch; a failed Add must leave Length as it was.
        ASSERT_EQ(list.Length, failed ? c.items : c.items + 1) << what;
        if (!failed) {
            EXPECT_EQ(list.Buffer.Length(), c.capacityAfter) << what;
            EXPECT_EQ(list.Buffer[c.items], 99) << what;
        }
        // Counts the items covered by the length in force during the Add: 3 for {5, 3}, 5 for {5,
        // 108}, and 8 for {8, 108}, where 108 is first cut to the 8 real elements.
        const int kept = std::min<int>(c.items, static_cast<int>(std::min<std::uintptr_t>(c.header, 8)));
        for (int i = 0; i < kept; ++i)
            EXPECT_EQ(list.Buffer[i], i * 10) << what;
    }
}

TEST(VaryingListTest, LendingNothing) {
    VaryingIntList list = FiveOfEight();
    for (int request : {0, -3}) {
        // Both out values start out wrong on purpose, to show that the call sets them even when it
        // lends nothing.
        std::uintptr_t original = 99;
        Vexo::ArrayHeader* header = reinterpret_cast<Vexo::ArrayHeader*>(&original);
        EXPECT_TRUE(list.AsArrayOfLength(request, original, header).IsNull());
        EXPECT_EQ(original, 0u);
        EXPECT_EQ(header, nullptr);
        // With a null header ResetLength must leave the array alone, so a caller can pair the two
        // calls without asking whether anything was lent.
        list.ResetLength(original, header);
        EXPECT_EQ(list.Buffer.Length(), 8);
    }
    // A list without an array or with an empty one lends nothing even for a positive length.
    VaryingIntList noArray;
    VaryingIntList emptyArray;
    emptyArray.Buffer = Vexo::Array<int>(0);
    for (VaryingIntList* l : {&noArray, &emptyArray}) {
        std::uintptr_t original = 1;
        Vexo::ArrayHeader* header = nullptr;
        EXPECT_TRUE(l->AsArrayOfLength(4, original, header).IsNull());
        EXPECT_EQ(header, nullptr);
    }
}

TEST(VaryingListTest, ActionFormsRestoreTheLength) {
    VaryingIntList list = FiveOfEight();
    int seen = -1;
    list.TrimBuffer([&](const Vexo::Array<int>& a) { seen = a.Length(); });
    EXPECT_EQ(seen, 5);
    EXPECT_EQ(list.Buffer.Length(), 8);

    list.AsArrayOfLength(2, [&](const Vexo::Array<int>& a) { seen = a.Length(); });
    EXPECT_EQ(seen, 2);

    // -1 is no possible length, so it survives only if neither call below runs an action: the
    // first asks for 0 elements, the second passes an empty action, which must be skipped without
    // an error.
    seen = -1;
    list.AsArrayOfLength(0, [&](const Vexo::Array<int>& a) { seen = a.Length(); });
    list.AsArrayOfLength(3, VaryingIntList::ArrayAction());
    EXPECT_EQ(seen, -1);

    EXPECT_THROW(
        list.AsArrayOfLength(3, [](const Vexo::Array<int>&) { throw std::runtime_error("consumer"); }),
        std::runtime_error);
    EXPECT_EQ(list.Buffer.Length(), 8); // written back although the consumer failed
}

TEST(VaryingListTest, BufferPointer) {
    VaryingVector3List positions;
    EXPECT_EQ(positions.GetBufferPointer(), nullptr);
    positions.Buffer = Vexo::Array<Engine::Vector3>(0);
    EXPECT_EQ(positions.GetBufferPointer(), nullptr);
    positions.Add(Engine::Vector3(1, 2, 3));
    EXPECT_EQ(positions.GetBufferPointer(), static_cast<void*>(positions.Buffer.Data()));

    // The plain VaryingList gives no buffer pointer even while it holds an item, and so lends
    // nothing; the named lists such as VaryingIntList do give one.
    VaryingList<int> plain;
    plain.Add(1);
    EXPECT_EQ(plain.GetBufferPointer(), nullptr);
    std::uintptr_t original = 0;
    Vexo::ArrayHeader* header = nullptr;
    EXPECT_TRUE(plain.AsArrayOfLength(1, original, header).IsNull());
}

TEST(VaryingListTest, EveryNamedListLends) {
    // Three Adds grow the array to 4, so a final length of 4 proves that the lent 2 was undone.
    // IndexOf also checks that the element type compares equal to itself.
    auto lendTwo = [](auto list, auto value) {
        for (int i = 0; i < 3; ++i)
            list.Add(value);
        int seen = -1;
        list.AsArrayOfLength(2, [&](const auto& a) { seen = a.Length(); });
        return seen == 2 && list.Buffer.Length() == 4 && list.IndexOf(value) == 0;
    };
    EXPECT_TRUE(lendTwo(VaryingByteList(), std::uint8_t{7}));
    EXPECT_TRUE(lendTwo(VaryingIntList(), 7));
    EXPECT_TRUE(lendTwo(VaryingUInt16List(), std::uint16_t{7}));
    EXPECT_TRUE(lendTwo(VaryingVector2List(), Engine::Vector2(1, 2)));
    EXPECT_TRUE(lendTwo(VaryingVector3List(), Engine::Vector3(1, 2, 3)));
    EXPECT_TRUE(lendTwo(VaryingVector4List(), Engine::Vector4(1, 2, 3, 4)));
    EXPECT_TRUE(lendTwo(VaryingColor32List(), Engine::Color32(1, 2, 3, 4)));
    EXPECT_TRUE(lendTwo(VaryingColorList(), Engine::Color(0.1f, 0.2f, 0.3f, 0.4f)));
}

// Exposes the protected fields the pools use.
template <class T> struct OpenList : Vexo::DataStructures::ListTemplate<T> {
    int Capacity() const { return this->array.Length(); }
    bool UsesSharedEmpty() const { return this->array == this->emptyArray; }
};

TEST(ListTemplateTest, GrowthAndClear) {
    OpenList<int> list;
    EXPECT_EQ(list.Capacity(), 0);
    // Capacity 0 without the shared empty array sets a new list apart from one trimmed to nothing.
    EXPECT_FALSE(list.UsesSharedEmpty());
    // Capacity after each Add: the first makes room for 4, and a full array doubles, at the fifth
    // item to 8 and at the ninth to 16.
    const int expected[] = {4, 4, 4, 4, 8, 8, 8, 8, 16};
    for (int i = 0; i < 9; ++i) {
        list.Add(i);
        EXPECT_EQ(list.Capacity(), expected[i]) << i;
    }
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 16);
    // Clear zeroes the slots but keeps the array, and indexing is checked against capacity, not
    // Count: list[8] reads 0 from an empty list, while list[16] is an error.
    EXPECT_EQ(list[0], 0);
    EXPECT_EQ(list[8], 0);
    EXPECT_THROW(list[16], Vexo::IndexOutOfRangeError);
    EXPECT_THROW(list[-1], Vexo::IndexOutOfRangeError);
}

struct TrimCase {
    int capacity;
    int items;
    int expectedCapacity;
};

TEST(ListTemplateTest, TrimExcessBelowNinetyPercent) {
    // The rows fit a limit of nine tenths of the capacity, cut to a whole number. For 8 that is
    // 7.2, so 7: seven items keep the array and six shrink it. For 16 the limit is 14 and for 4 it
    // is 3.
    const TrimCase cases[] = {{8, 7, 8},  {8, 6, 6}, {16, 15, 16}, {16, 14, 16},
                              {16, 9, 9}, {4, 3, 4}, {4, 2, 2}};
    for (const TrimCase& c : cases) {
        OpenList<int> list;
        // Filling up and clearing leaves a large array with few items. The capacities must be
        // sizes that growth reaches (4, 8, 16), or the ASSERT below fails.
        for (int i = 0; i < c.capacity; ++i)
            list.Add(i);
        list.Clear();
        for (int i = 0; i < c.items; ++i)
            list.Add(i + 1);
        ASSERT_EQ(list.Capacity(), c.capacity);
        list.TrimExcess();
        EXPECT_EQ(list.Capacity(), c.expectedCapacity) << c.capacity << "/" << c.items;
        for (int i = 0; i < c.items; ++i)
            EXPECT_EQ(list[i], i + 1);
    }
    OpenList<int> fresh;
    fresh.TrimExcess();
    EXPECT_EQ(fresh.Capacity(), 0);
    EXPECT_FALSE(fresh.UsesSharedEmpty());
}

TEST(ListTemplateTest, TrimToNothingSharesTheEmptyArray) {
    OpenList<int> list;
    for (int i = 0; i < 5; ++i)
        list.Add(i);
    list.Clear();
    list.Trim();
    EXPECT_TRUE(list.UsesSharedEmpty());
    // The shared array has no room, so this Add must bring a new array of 4 instead of writing
    // into the shared one.
    list.Add(1);
    EXPECT_EQ(list.Capacity(), 4);

    OpenList<int> fresh;
    fresh.Trim();
    EXPECT_FALSE(fresh.UsesSharedEmpty());
}

TEST(BaseEnumListTest, ForwardsTheWrappedListAndItsErrors) {
    // Until List is set, both Count and indexing fail with a null reference error.
    BaseEnumList<int> unset;
    EXPECT_THROW(unset.Count(), Vexo::NullReferenceError);
    EXPECT_THROW(unset[0], Vexo::NullReferenceError);

    BaseEnumList<int> list;
    list.List = std::vector<int>{4, 5};
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list[1], 5);
    // A bad index gives an argument error here, unlike ListTemplate, which throws
    // IndexOutOfRangeError.
    EXPECT_THROW(list[2], Vexo::ArgumentOutOfRangeError);
    EXPECT_THROW(list[-1], Vexo::ArgumentOutOfRangeError);
}

} // namespace
