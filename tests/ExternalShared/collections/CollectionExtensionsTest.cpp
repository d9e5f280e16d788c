/*
 * Pins down what the list, array, dictionary and enum helpers return on ordinary, empty, null and
 * failing input. Tests that involve chance queue their draws beforehand with
 * source.PushRange(value, low, high), so a helper has to make the expected draws over the expected
 * ranges, in order. A null list is passed as a null pointer and a null array as a default-made
 * handle. Helpers differ in how they answer these: some return a default or -1, others throw, and
 * callers depend on which.
 */
#include "ExternalShared/collections/ArrayExtension.h"
#include "ExternalShared/collections/ArrayUtility.h"
#include "ExternalShared/collections/DictionaryExtension.h"
#include "ExternalShared/collections/EnumExtension.h"
#include "ExternalShared/collections/GenericExtension.h"
#include "ExternalShared/collections/ListExtension.h"
#include "ScriptedRandom.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

using Ints = std::vector<int>;
namespace Dict = Vexo::Extensions::DictionaryExtension;

std::vector<int> Items(const Vexo::Array<int>& a) { return std::vector<int>(a.begin(), a.end()); }

// ---- weighted draws ----

class WeightedDrawTest : public ScriptedRandomTest {};

TEST_F(WeightedDrawTest, ZeroWeightsAreNeverChosen) {
    const Ints weights{0, 3, 1};
    // The weights add up to 4. Draws 0, 1 and 2 fall into the 3 of index 1, and draw 3 into the 1
    // of index 2. Draw 0 is the delicate one: a walk that accepted a remainder equal to the weight
    // would pick index 0.
    const int expected[] = {1, 1, 1, 2};
    for (int draw = 0; draw < 4; ++draw) {
        source.PushRange(draw, 0, 4);
        EXPECT_EQ(ListExtension::RandomIndexByWeight(weights), expected[draw]) << draw;
        // The list form has used up its queued draw, so the array form needs one of its own.
        source.PushRange(draw, 0, 4);
        EXPECT_EQ(ArrayExtension::RandomIndexByWeight(Vexo::Array<int>{0, 3, 1}), expected[draw]) << draw;
    }
}

TEST_F(WeightedDrawTest, SelectorFormsPickElements) {
    struct Item {
        char name;
        int weight;
    };
    const std::vector<Item> items{{'a', 2}, {'b', 0}, {'c', 1}};
    auto weight = [](const Item& i) { return i.weight; };
    // The total is 3: draws 0 and 1 belong to a, and draw 2 passes over the zero weight of b to c.
    source.PushRange(1, 0, 3);
    EXPECT_EQ(ListExtension::RandomElementByWeight(items, weight).name, 'a');
    source.PushRange(2, 0, 3);
    EXPECT_EQ(ListExtension::RandomIndexByWeight(items, weight), 2);

    const Vexo::Array<Item> array{{'a', 0}, {'b', 5}};
    source.PushRange(4, 0, 5);
    EXPECT_EQ(ArrayExtension::RandomElementByWeight(array, weight).name, 'b');
}

TEST_F(WeightedDrawTest, NoPositiveTotalChoosesNothingWithoutDrawing) {
    // Nothing is queued in this test, because a total of zero or less has to be settled before a
    // draw is made. For {-4, 2} the total is -2.
    EXPECT_EQ(ListExtension::RandomIndexByWeight(Ints{}), -1);
    EXPECT_EQ(ListExtension::RandomIndexByWeight(Ints{0, 0}), -1);
    EXPECT_EQ(ListExtension::RandomIndexByWeight(Ints{-4, 2}), -1);
    EXPECT_EQ(ArrayExtension::RandomIndexByWeight(Vexo::Array<int>(0)), -1);
    struct Item {
        int weight;
    };
    // The selector would dereference its argument, but with no elements it is not called, and the
    // element form returns a null pointer.
    EXPECT_EQ(ListExtension::RandomElementByWeight(std::vector<Item*>{}, [](Item* i) { return i->weight; }),
              nullptr);
}

TEST_F(WeightedDrawTest, NegativeWeightsAreNeverChosen) {
    // total 3: r walks past the negative weight with r growing, never landing on it.
    for (int draw = 0; draw < 3; ++draw) {
        // Passing the weight -1 adds 1 to the draw, so 0 becomes 1 and 2 becomes 3. Both are below
        // the weight 4 of index 1.
        source.PushRange(draw, 0, 3);
        EXPECT_EQ(ListExtension::RandomIndexByWeight(Ints{-1, 4}), 1);
    }
}

TEST_F(WeightedDrawTest, CallerSuppliedSum) {
    const Vexo::Array<int> weights{1, 1};
    source.PushRange(1, 0, 2);
    EXPECT_EQ(ArrayExtension::RandomIndexByWeight(weights, 2), 1);
    source.PushRange(4, 0, 5); // a total larger than the weights: the walk may find nothing
    // Draw 4 is still 2 after both weights of 1 are taken off, so no index is reached and the
    // result is -1. A sum passed by the caller is used as given.
    EXPECT_EQ(ArrayExtension::RandomIndexByWeight(weights, 5), -1);
}

TEST_F(WeightedDrawTest, RandomByMaxPriorityDrawsAmongTheTop) {
    const Ints values{3, 9, 1, 9};
    // The top value 9 occurs twice, so the draw is between two candidates and not among all four
    // items.
    source.PushRange(1, 0, 2);
    EXPECT_EQ(ListExtension::RandomByMaxPriority(values, [](int v) { return v; }), 9);
    EXPECT_EQ(ListExtension::RandomByMaxPriority(Ints{}, [](int v) { return v; }), 0);
}

// ---- maxima ----

TEST(MaximumTest, TiesPickTheFirst) {
    struct Item {
        int id;
        int value;
    };
    const std::vector<Item> items{{0, 2}, {1, 5}, {2, 5}};
    auto value = [](const Item& i) { return i.value; };
    // Ids 1 and 2 tie at 5. The first is kept, so a later element has to be strictly larger to
    // replace it. MaxValue returns the element and Max the value itself.
    EXPECT_EQ(ListExtension::MaxValue(items, value).id, 1);
    EXPECT_EQ(ListExtension::Max(items, value), 5);

    const Vexo::Array<Item> array{{0, 2}, {1, 5}, {2, 5}};
    auto fvalue = [](const Item& i) { return static_cast<float>(i.value); };
    EXPECT_EQ(ArrayExtension::MaxValue(array, fvalue).id, 1);
    EXPECT_EQ(ArrayExtension::MaxIndex(array, fvalue), 1);
    EXPECT_EQ(ArrayExtension::MaxIndex(Vexo::Array<float>{1.0f, 3.0f, 3.0f}), 1);

    std::vector<Item> seq(items);
    EXPECT_EQ(Dict::Max(seq, value).id, 1);
}

TEST(MaximumTest, EmptyAndNull) {
    const Ints empty;
    const Ints* none = nullptr;
    auto same = [](int v) { return v; };
    // Max answers -1 for an empty or null list, while MaxValue on the line after next answers with
    // the default element, here 0. A caller cannot tell this -1 from a real maximum of -1.
    EXPECT_EQ(ListExtension::Max(empty, same), -1);
    EXPECT_EQ(ListExtension::Max(none, same), -1);
    EXPECT_EQ(ListExtension::MaxValue(none, same), 0);
    EXPECT_EQ(ListExtension::Max(std::vector<long long>{}, [](long long v) { return v; }), -1LL);
    EXPECT_EQ(ArrayExtension::Max(Vexo::Array<int>()), -1);
    EXPECT_EQ(ArrayExtension::Max(Vexo::Array<float>(0)), -1.0f);
    // The fallback of -1 must not serve as the starting value of the search, or it would beat both
    // -5 and -2.
    EXPECT_EQ(ArrayExtension::Max(Vexo::Array<int>{-5, -2}), -2);
    EXPECT_EQ(ArrayExtension::MaxIndex(Vexo::Array<float>()), -1);
    EXPECT_EQ(ArrayExtension::MaxIndex(Vexo::Array<float>{4.0f}), 0);
    EXPECT_FLOAT_EQ(ListExtension::Average(none, same), -1.0f);
    EXPECT_FLOAT_EQ(ListExtension::Average(Ints{1, 2}, same), 1.5f);

    // The dictionary helper's Max differs from the list form: an empty source gives the default 0,
    // and a null one throws.
    EXPECT_EQ(Dict::Max(Ints{}, same), 0);
    // Written as a try block because the parameter name is checked too, which EXPECT_THROW cannot
    // do.
    try {
        Dict::Max(none, same);
        FAIL() << "expected an argument error";
    } catch (const Vexo::ArgumentNullError& e) {
        EXPECT_EQ(e.ParameterName(), "source");
    }
}

// ---- list forms ----

TEST(ListExtensionTest, EndOfList) {
    struct Case {
        int count;
        int remove;
        int left;
    };
    // Removing more than there is empties the list, so {5, 7} leaves 0. A negative count is an
    // error, checked below, and leaves the list as it was.
    for (Case c : {Case{5, 2, 3}, Case{5, 5, 0}, Case{5, 7, 0}, Case{5, 0, 5}, Case{0, 1, 0}}) {
        Ints list(static_cast<std::size_t>(c.count), 1);
        ListExtension::RemoveLast(list, c.remove);
        EXPECT_EQ(static_cast<int>(list.size()), c.left) << c.count << " - " << c.remove;
    }
    Ints list{1, 2, 3};
    EXPECT_THROW(ListExtension::RemoveLast(list, -1), Vexo::ArgumentOutOfRangeError);
    EXPECT_EQ(list.size(), 3u);

    // WithoutLast returns a new list and drops one item by default; RemoveLast works on the list
    // it is given.
    EXPECT_EQ(ListExtension::WithoutLast(Ints{1, 2, 3}), (Ints{1, 2}));
    EXPECT_EQ(ListExtension::WithoutLast(Ints{1}), Ints{});
    EXPECT_EQ(ListExtension::WithoutLast(Ints{1, 2, 3}, 5), Ints{});
    EXPECT_THROW(ListExtension::WithoutLast(Ints{1, 2, 3}, -1), Vexo::ArgumentOutOfRangeError);
    EXPECT_EQ(ListExtension::LastOr(Ints{}, 7), 7);
    EXPECT_EQ(ListExtension::LastOrDefault(Ints{4, 5}), 5);
    auto even = [](int v) { return v % 2 == 0; };
    EXPECT_EQ(ListExtension::LastOrDefault(Ints{2, 4, 5}, even), 4);
    // LastExcept looks for the last element that does not match: 4 is even and passed over, so 3
    // is the result. If all elements match, as in the next line, the default comes back.
    EXPECT_EQ(ListExtension::LastExcept(Ints{1, 3, 4}, even), 3);
    EXPECT_EQ(ListExtension::LastExcept(Ints{2, 4}, even), 0);
}

TEST(ListExtensionTest, SearchesAndTheirMisses) {
    const Ints list{1, 2, 3, 4};
    auto even = [](int v) { return v % 2 == 0; };
    auto big = [](int v) { return v > 10; };
    EXPECT_EQ(ListExtension::Count(list, even), 2);
    EXPECT_EQ(ListExtension::FindAllIndex(list, even), (Ints{1, 3}));
    EXPECT_EQ(ListExtension::FindIndexOr(list, big, -9), -9);
    EXPECT_EQ(ListExtension::FindIndexOr(list, even), 1);
    // The third argument is the index to start from. The search skips the 2 at index 1 and finds
    // 4.
    EXPECT_EQ(ListExtension::Find(list, even, 2), 4);
    EXPECT_EQ(ListExtension::Find(list, big), 0);
    EXPECT_TRUE(ListExtension::Contains(list, even, 3));
    // The 1 sits at index 0, before the starting index, so it does not count.
    EXPECT_FALSE(ListExtension::Contains(
        list, [](int v) { return v == 1; }, 1));
    EXPECT_EQ(ListExtension::FindOr(list, big, 42), 42);
    EXPECT_TRUE(ListExtension::Any(list, even));
    EXPECT_FALSE(ListExtension::Any(Ints{}, even));
    // With no elements All is true, even for a test that none of these numbers would pass.
    EXPECT_TRUE(ListExtension::All(Ints{}, big));
    EXPECT_FALSE(ListExtension::All(list, even));
    // Preset to -1 to show that a miss overwrites the output with the default 0 instead of leaving
    // it alone.
    int found = -1;
    EXPECT_FALSE(ListExtension::TryGetValue(list, big, found));
    EXPECT_EQ(found, 0);
    EXPECT_TRUE(ListExtension::TryGetValue(list, even, found));
    EXPECT_EQ(found, 2);
    EXPECT_EQ(ListExtension::First(list, even), 2);
    try {
        ListExtension::First(list, big);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No element!");
    }
    // The match takes its context explicitly.
    const int limit = 3;
    EXPECT_EQ(ListExtension::FindIndexNonAlloc(
                  list, [](const int& l, int v) { return v >= l; }, limit),
              2);
    EXPECT_FALSE(ListExtension::ExistsNonAlloc(
        list, [](const int& l, int v) { return v > l * 2; }, limit));
}

TEST(ListExtensionTest, InvokeAllVisitsOnlyTheElementsPresentAtEntry) {
    Ints list{1, 2, 3};
    int calls = 0;
    ListExtension::InvokeAll(
        list, [](int) { return true; },
        [&](int& v) {
            ++calls;
            // The list grows to four items during the first call, yet three calls are made,
            // because the count is taken on entry.
            if (v == 1) list.push_back(9);
        });
    EXPECT_EQ(calls, 3);

    // An action that adds may move the storage; the element it holds is its own copy.
    Ints growing{1};
    int held = 0;
    ListExtension::InvokeAll(
        growing, [](int) { return true; },
        [&](int& v) {
            // Growing from 1 to 1000 elements moves the storage. A reference into the vector would
            // dangle on the next line, so v has to refer to a copy.
            growing.resize(1000, 5);
            held = v;
        });
    EXPECT_EQ(held, 1);
    // An action that shrinks the list makes the next index an error, not a read past the end.
    Ints shrinking{1, 2, 3};
    // The first call empties the list while two more indexes are due, so index 1 has to be checked
    // against the current size.
    EXPECT_THROW(ListExtension::InvokeAll(
                     shrinking, [](int) { return true; }, [&](int&) { shrinking.clear(); }),
                 Vexo::ArgumentOutOfRangeError);

    Ints values{1, 2, 3, 4};
    Ints seen;
    // The action sees the matching elements in list order, and exactly those are then gone from
    // the list.
    ListExtension::InvokeAndRemoveAll(
        values, [](int v) { return v % 2 == 0; }, [&](int& v) { seen.push_back(v); });
    EXPECT_EQ(seen, (Ints{2, 4}));
    EXPECT_EQ(values, (Ints{1, 3}));
}

TEST(ListExtensionTest, ConversionsAndAdds) {
    const Ints list{1, 2, 3, 2};
    EXPECT_EQ(ListExtension::Select(list, [](int v) { return v * 10; }), (Ints{10, 20, 30, 20}));
    // The results are 1, 0, 1, 0. Duplicates are dropped after conversion, and the first
    // occurrence decides the order.
    EXPECT_EQ(ListExtension::SelectDistinct(list, [](int v) { return v % 2; }), (Ints{1, 0}));
    EXPECT_EQ(ListExtension::ToArray(list), list);

    auto byKey = ListExtension::ToDictionary(Ints{1, 2}, [](int v) { return std::to_string(v); });
    EXPECT_EQ(byKey.Get("2"), 2);
    // The list holds 2 twice, and a repeated key is an error instead of the later item replacing
    // the earlier one.
    EXPECT_THROW(ListExtension::ToDictionary(list, [](int v) { return v; }), std::invalid_argument);

    Ints items{1};
    EXPECT_FALSE(ListExtension::TryAdd(items, 1));
    EXPECT_TRUE(ListExtension::TryAdd(items, 2));
    EXPECT_FALSE(ListExtension::TryAdd(items, 5, [](int v) { return v > 1; }));
    EXPECT_EQ(items, (Ints{1, 2}));
    ListExtension::Swap(items, 0, 1);
    EXPECT_EQ(items, (Ints{2, 1}));
    EXPECT_THROW(ListExtension::Swap(items, 0, 2), std::out_of_range);
}

TEST(ListExtensionTest, SumsWrapButTimeSpansFail) {
    // The sum has to wrap around. Signed overflow is undefined in C++, so a plain int addition in
    // the helper would not guarantee this result.
    EXPECT_EQ(ListExtension::Sum(Ints{INT_MAX, 1}), INT_MIN);
    EXPECT_EQ(ListExtension::Sum(Ints{1, 2}, [](int v) { return v * 2; }), 6);
    EXPECT_FLOAT_EQ(ListExtension::Sum(Ints{1, 2}, [](int v) { return v * 0.5f; }), 1.5f);
    using Ticks = std::chrono::duration<long long, std::ratio<1, 10000000>>;
    EXPECT_EQ(ListExtension::Sum(Ints{1, 2}, [](int v) { return Ticks(v); }), Ticks(3));
    // Durations are the exception: two spans of LLONG_MAX must raise an error, since a wrapped
    // time would be negative.
    EXPECT_THROW(ListExtension::Sum(Ints{1, 1}, [](int) { return Ticks(LLONG_MAX); }), std::overflow_error);
}

TEST(ListExtensionTest, ToStringFull) {
    const Ints* none = nullptr;
    // Null and empty give different texts, which keeps the two apart in output.
    EXPECT_EQ(ListExtension::ToStringFull(none), "null");
    EXPECT_EQ(ListExtension::ToStringFull(Ints{}), "[]");
    EXPECT_EQ(ListExtension::ToStringFull(Ints{1, 2}), "1, 2");
    EXPECT_EQ(ListExtension::ToStringFull(std::vector<std::string>{"a", "b"}, "|"), "a|b");
    // Floats are written in short form, 0.1 and not 0.100000.
    EXPECT_EQ(ListExtension::ToStringFull(std::vector<float>{1.5f, 0.1f}), "1.5, 0.1");
    EXPECT_EQ(ArrayExtension::ToStringFull(Vexo::Array<int>()), "null");
    EXPECT_EQ(ArrayExtension::ToStringFull(Vexo::Array<int>(0)), "[]");
    EXPECT_EQ(ArrayExtension::ToStringFull(Vexo::Array<bool>{true, false}), "True, False");
}

class RandomPickTest : public ScriptedRandomTest {};

TEST_F(RandomPickTest, RandomElementAndIndex) {
    const Ints list{5, 6, 7};
    source.PushRange(2, 0, 3);
    EXPECT_EQ(ListExtension::Random(list), 7);
    // A starting index raises the lower bound of the draw, so index 0 cannot come up.
    source.PushRange(2, 1, 3);
    EXPECT_EQ(ListExtension::RandomIndex(list, 1), 2);
    const Ints* none = nullptr;
    // From here on null and empty lists are answered without a draw: a default for the element and
    // -1 for the index.
    EXPECT_EQ(ListExtension::Random(none), 0);
    EXPECT_EQ(ListExtension::Random(Ints{}), 0);
    EXPECT_EQ(ListExtension::RandomIndex(Ints{}), -1);
    EXPECT_EQ(ListExtension::RandomIndex(none), -1);

    const Vexo::Array<int> array{5, 6};
    source.PushRange(1, 0, 2);
    EXPECT_EQ(ArrayExtension::Random(array), 6);
    EXPECT_EQ(ArrayExtension::RandomIndex(Vexo::Array<int>()), -1);
    // The array form is stricter than the list form: an empty array is an index error, where an
    // empty list gave 0.
    EXPECT_THROW(ArrayExtension::Random(Vexo::Array<int>(0)), Vexo::IndexOutOfRangeError);
}

TEST_F(RandomPickTest, RandomExceptSkipsMatchesAndRefusesHopelessLists) {
    const Ints list{2, 4, 5};
    // Draws 0 and 1 hit the even numbers 2 and 4 and are rejected, so the third draw supplies 5.
    source.PushRange(0, 0, 3);
    source.PushRange(1, 0, 3);
    source.PushRange(2, 0, 3);
    EXPECT_EQ(ListExtension::RandomExcept(list, [](int v) { return v % 2 == 0; }), 5);
    // If all elements are excluded, redrawing would not end. The helper has to find that out
    // first; no draw is queued for it.
    EXPECT_THROW(ListExtension::RandomExcept(list, [](int) { return true; }), Vexo::ArgumentError);
    EXPECT_THROW(ListExtension::RandomExcept(Ints{}, [](int) { return false; }), Vexo::ArgumentError);
}

TEST_F(RandomPickTest, Randomize) {
    // The list form exchanges nothing by default; the array form as often as it is long.
    Ints list{1, 2, 3};
    ListExtension::Randomize(list);
    EXPECT_EQ(list, (Ints{1, 2, 3}));
    // One exchange takes two draws, one for each position. Here 1 and 2 swap the last two items,
    // and the range starting at 1 leaves the first in place.
    source.PushRange(1, 1, 3);
    source.PushRange(2, 1, 3);
    ListExtension::Randomize(list, 1, 1);
    EXPECT_EQ(list, (Ints{1, 3, 2}));

    const Vexo::Array<int> array{1, 2, 3};
    // Three items mean three exchanges of two draws each. The pair 0, 2 swaps the ends, while 1, 1
    // and 2, 2 swap an item with itself, which leaves 3, 2, 1.
    for (int pair : {0, 2, 1, 1, 2, 2})
        source.PushRange(pair, 0, 3);
    // The same handle comes back, so the array is shuffled in place and the caller's own array
    // changes.
    EXPECT_TRUE(ArrayExtension::Randomize(array) == array);
    EXPECT_EQ(Items(array), (Ints{3, 2, 1}));
    const Vexo::Array<int> empty(0);
    EXPECT_TRUE(ArrayExtension::Randomize(empty) == empty);
}

// ---- array forms ----

TEST(ArrayExtensionTest, ScansFromAnIndex) {
    const Vexo::Array<char> abc{'a', 'b', 'c'};
    auto is = [](char wanted) { return [wanted](char c) { return c == wanted; }; };
    EXPECT_EQ(ArrayExtension::FindNext(abc, is('c')), '\0'); // the last element is never tested
    // FindNext returns the element after the match, not the match itself.
    EXPECT_EQ(ArrayExtension::FindNext(abc, is('a')), 'b');
    EXPECT_EQ(ArrayExtension::FindNext(abc, is('a'), 1), '\0');
    EXPECT_EQ(ArrayExtension::LastOrDefault(Vexo::Array<char>{'x'}, is('x')), 'x');
    EXPECT_EQ(ArrayExtension::LastOrDefault(Vexo::Array<char>(0)), '\0');
    EXPECT_EQ(ArrayExtension::FirstOrDefault(Vexo::Array<char>()), '\0');
    EXPECT_EQ(ArrayExtension::FirstOrDefault(abc, is('a'), 1), '\0');
    EXPECT_EQ(ArrayExtension::Find(abc, is('b')), 'b');
    EXPECT_EQ(ArrayExtension::FindIndex(abc, is('b'), 2), -1);
    EXPECT_EQ(ArrayExtension::FindAll(
                  abc, [](char c) { return c != 'b'; }, 1),
              (std::vector<char>{'c'}));
    EXPECT_TRUE(ArrayExtension::Contains(abc, 'c'));
    EXPECT_EQ(ArrayExtension::Count(abc, is('a')), 1);
    EXPECT_TRUE(ArrayExtension::All(Vexo::Array<char>(0), is('z')));
    EXPECT_FALSE(ArrayExtension::Any(abc, is('z')));
    EXPECT_EQ(ArrayExtension::LengthSafe(Vexo::Array<char>()), 0);
    EXPECT_EQ(ArrayExtension::LengthSafe(abc), 3);
    // Count rejects a null array, so callers that may hold one have LengthSafe, which gives 0.
    EXPECT_THROW(ArrayExtension::Count(Vexo::Array<char>(), is('a')), Vexo::NullReferenceError);
    EXPECT_EQ(ArrayExtension::ToList(abc), (std::vector<char>{'a', 'b', 'c'}));
    EXPECT_EQ(Items(ArrayExtension::CreateNewWithDefault(3, 7)), (Ints{7, 7, 7}));
    // INT_MAX plus 1 wraps to INT_MIN, and the second unit gives INT_MIN + 1.
    EXPECT_EQ(ArrayExtension::Sum(Vexo::Array<int>{INT_MAX, 2}), INT_MIN + 1);
}

TEST(ArrayExtensionTest, CopyGivesTheSameResultBelowAndAboveTheBlockThreshold) {
    // The lengths lie around the size at which copying changes its method. All three must give the
    // same result.
    for (int length : {35, 36, 50}) {
        Vexo::Array<int> source(60);
        for (int i = 0; i < 60; ++i)
            source[i] = i + 1;
        Vexo::Array<int> plain(60);
        ArrayExtension::Copy(source, plain, length);
        for (int i = 0; i < 60; ++i)
            EXPECT_EQ(plain[i], i < length ? i + 1 : 0) << length << " @" << i;

        Vexo::Array<int> shifted(60);
        ArrayExtension::Copy(source, 2, shifted, 5, length);
        // Copying starts at source[2], which holds 3. The last slot written is 4 + length and
        // receives source[length + 1], which holds length + 2. The slot after it must still be 0.
        EXPECT_EQ(shifted[5], 3);
        EXPECT_EQ(shifted[4 + length], length + 2);
        EXPECT_EQ(shifted[5 + length], 0);

        // Overlapping copy inside one array keeps the source values.
        ArrayExtension::Copy(source, 0, source, 3, length);
        for (int i = 0; i < length; ++i)
            EXPECT_EQ(source[i + 3], i + 1) << length;
    }
    Vexo::Array<int> small{1, 2, 3};
    Vexo::Array<int> target(2);
    // The bounds are checked before anything is written, as the untouched target on the next line
    // shows. A length of 0 passes.
    EXPECT_THROW(ArrayExtension::Copy(small, target, 3), Vexo::IndexOutOfRangeError);
    EXPECT_EQ(Items(target), (Ints{0, 0}));
    ArrayExtension::Copy(small, target, 0);
}

// ---- array editing ----

TEST(ArrayUtilityTest, InsertBounds) {
    Vexo::Array<char> ab{'a', 'b'};
    const Vexo::Array<char> original = ab;
    // An index equal to the length is allowed and appends.
    ArrayUtility::Insert(ab, 2, 'c');
    EXPECT_EQ(std::string(ab.begin(), ab.end()), "abc");
    // The edit puts a new array into the caller's handle. Another handle taken earlier still
    // refers to the old two elements.
    EXPECT_FALSE(ab == original);
    ArrayUtility::Insert(ab, 0, 'z');
    EXPECT_EQ(std::string(ab.begin(), ab.end()), "zabc");

    for (int bad : {5, -1}) {
        Vexo::Array<char> two{'a', 'b'};
        const Vexo::Array<char> before = two;
        try {
            ArrayUtility::Insert(two, bad, 'c');
            FAIL() << bad;
        } catch (const Vexo::ArgumentOutOfRangeError& e) {
            EXPECT_STREQ(e.what(), "Argument is out of range!");
        }
        // After a refused insert the caller still holds the very same array, not an equal copy.
        EXPECT_TRUE(two == before);
        EXPECT_EQ(two.Length(), 2);
    }
}

TEST(ArrayUtilityTest, EditsReplaceTheArray) {
    Vexo::Array<int> array;
    // Adding to a null array is allowed and starts a new one.
    ArrayUtility::Add(array, 1);
    ArrayUtility::AddRange(array, Vexo::Array<int>{2, 3});
    // Source and target are the same handle, so its three items have to be read before the handle
    // is given the longer array.
    ArrayUtility::AddRange(array, array);
    EXPECT_EQ(Items(array), (Ints{1, 2, 3, 1, 2, 3}));
    // Only the first 2 goes; the later one stays. Removing the absent 9 below changes nothing.
    ArrayUtility::Remove(array, 2);
    EXPECT_EQ(Items(array), (Ints{1, 3, 1, 2, 3}));
    ArrayUtility::Remove(array, 9);
    ArrayUtility::RemoveAt(array, 0);
    EXPECT_EQ(Items(array), (Ints{3, 1, 2, 3}));
    EXPECT_THROW(ArrayUtility::RemoveAt(array, 4), Vexo::IndexOutOfRangeError);
    ArrayUtility::RemoveAll(array, [](int v) { return v == 3; });
    EXPECT_EQ(Items(array), (Ints{1, 2}));
    // Growing fills the new slots with zeros and shrinking cuts items off the end.
    ArrayUtility::Resize(array, 4);
    EXPECT_EQ(Items(array), (Ints{1, 2, 0, 0}));
    ArrayUtility::Resize(array, 1);
    EXPECT_EQ(Items(array), (Ints{1}));
}

TEST(ArrayUtilityTest, RemovalsReleaseObjects) {
    auto kept = std::make_shared<int>(1);
    auto dropped = std::make_shared<int>(2);
    std::weak_ptr<int> watch = dropped;
    Vexo::Array<std::shared_ptr<int>> array{kept, dropped};
    // The array is now the only owner of this object, so watch expires as soon as its slots let
    // go.
    dropped.reset();
    const Vexo::Array<std::shared_ptr<int>> old = array; // an old holder sees the freed tail cleared
    ArrayUtility::RemoveAll(array, [](const std::shared_ptr<int>& p) { return *p == 2; });
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(array.Length(), 1);
    EXPECT_EQ(old[1], nullptr);
}

// ---- dictionaries ----

TEST(DictionaryExtensionTest, AppendLeavesTheOriginalUntouched) {
    const Dict::Dictionary<std::string, char> d{{"k", 'a'}, {"m", 'x'}};
    // Append returns a new dictionary in which the added k replaces the old value. The checks on d
    // below show that the source keeps its value and its count.
    auto overwritten = Dict::Append(d, Dict::OnKeyCollision::Overwrite, {{"k", 'b'}, {"n", 'y'}});
    EXPECT_EQ(overwritten.Get("k"), 'b');
    EXPECT_EQ(overwritten.Get("n"), 'y');
    EXPECT_EQ(d.Get("k"), 'a');
    EXPECT_EQ(d.Count(), 2u);
    // Without a stated choice a colliding key keeps the value it already had.
    auto ignored = Dict::Append(d, {{"k", 'b'}});
    EXPECT_EQ(ignored.Get("k"), 'a');

    const Dict::Dictionary<std::string, char> extra{{"m", 'z'}, {"o", 'q'}};
    auto merged = Dict::Append(d, extra, Dict::OnKeyCollision::Overwrite);
    EXPECT_EQ(merged.Get("m"), 'z');
    // The keys are k, m and o: the shared m is counted once.
    EXPECT_EQ(merged.Count(), 3u);
    EXPECT_EQ(d.Get("m"), 'x');
    EXPECT_EQ(Dict::Append(d, extra).Get("m"), 'x');
}

TEST(DictionaryExtensionTest, AddOrSkipSetAndSearches) {
    Dict::Dictionary<int, int> d;
    Dict::AddOrSkip(d, 1, 10);
    // AddOrSkip keeps the first value for a key, so 10 stays, whereas Set replaces it and leaves
    // 21.
    Dict::AddOrSkip(d, 1, 11);
    Dict::Set(d, 2, 20);
    Dict::Set(d, 2, 21);
    Dict::Set(d, 3, 30);
    EXPECT_EQ(d.Get(1), 10);
    EXPECT_EQ(d.Get(2), 21);
    // The test may take the value alone or, as in the next line, the key and value pair. Results
    // come in the order in which the keys were added.
    EXPECT_EQ(Dict::FindAllValue(d, [](int v) { return v > 15; }), (Ints{21, 30}));
    EXPECT_EQ(Dict::FindAllValue(d, [](const std::pair<int, int>& p) { return p.first == 1; }), (Ints{10}));
    EXPECT_EQ(Dict::FindValue(d, [](int v) { return v > 15; }), 21);
    EXPECT_EQ(Dict::FindValue(d, [](int v) { return v > 99; }), 0);
    EXPECT_TRUE(Dict::AnyValue(d, [](int v) { return v == 30; }));
    auto odd = Dict::FindAll(d, [](const std::pair<int, int>& p) { return p.first % 2 == 1; });
    EXPECT_EQ(odd.Count(), 2u);
    EXPECT_TRUE(odd.Contains(3));

    const Dict::Dictionary<int, int>* none = nullptr;
    auto any = [](const std::pair<int, int>&) { return true; };
    // A null dictionary is an error here, not an empty result.
    EXPECT_THROW(Dict::FindAll(none, any), Vexo::ArgumentNullError);
    EXPECT_THROW(Dict::FindAllValue(none, any), Vexo::ArgumentNullError);
}

// ---- generic and enum helpers ----

enum class Lane { Left, Middle, Right };

} // namespace

// A specialization has to stand in the namespace of its template, so the unnamed namespace is
// closed for it and opened again afterwards. Lane stays visible within the file.
template <> struct EnumValues<Lane> {
    static constexpr std::array values{Lane::Left, Lane::Middle, Lane::Right};
};

namespace {

class EnumExtensionTest : public ScriptedRandomTest {};

TEST_F(EnumExtensionTest, RandomEnumPicksADeclaredValue) {
    // Three declared values give the range 0 to 3 with the upper end excluded. Draw 2 is the
    // position in that list, which is Right.
    source.PushRange(2, 0, 3);
    EXPECT_EQ(EnumExtension::RandomEnum<Lane>(), Lane::Right);
}

TEST(GenericExtensionTest, PrintIsNullAndAfter) {
    int value = 1;
    int* none = nullptr;
    EXPECT_EQ(GenericExtension::PrintIsNull(none), "null");
    EXPECT_EQ(GenericExtension::PrintIsNull(&value), "not null");
    EXPECT_EQ(GenericExtension::PrintIsNull(std::shared_ptr<int>()), "null");
    // After passes the value on by reference, so the change made by the action is visible in the
    // caller's variable.
    GenericExtension::After(value, [](int& v) { v = 5; });
    EXPECT_EQ(value, 5);
}

} // namespace
