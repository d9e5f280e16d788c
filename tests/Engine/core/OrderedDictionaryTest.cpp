/*
 * Checks that OrderedDictionary and OrderedSet enumerate in insertion order while key lookups keep
 * agreeing with positions. Small tests cover adding, overwriting, removal, missing keys and
 * changes in place on a four-entry fixture. A randomized test then applies the same operations to
 * the dictionary and to a plain vector, and compares order, positions and values. Removal matters
 * most, since later entries move forward and their recorded positions must follow.
 */
#include "Engine/core/OrderedDictionary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using Engine::OrderedDictionary;
using Engine::OrderedSet;
using Pairs = std::vector<std::pair<std::string, int>>;

// Copying the entries into a vector lets one comparison check the order, the keys and the values
// together.
template <class Dictionary>
Pairs PairsOf(const Dictionary& dictionary) {
    Pairs pairs;
    for (const auto& [key, value] : dictionary) pairs.emplace_back(key, value);
    return pairs;
}

// GoogleTest builds a new fixture object for each test, so changes made in one test do not reach
// the next.
class OrderedDictionaryTest : public ::testing::Test {
protected:
    // Keys chosen so that insertion order differs from any sorted or hashed order.
    OrderedDictionary<std::string, int> dictionary{{"zeta", 1}, {"alpha", 2}, {"mid", 3}, {"beta", 4}};
};

TEST_F(OrderedDictionaryTest, EnumeratesInInsertionOrder) {
    EXPECT_EQ(PairsOf(dictionary), (Pairs{{"zeta", 1}, {"alpha", 2}, {"mid", 3}, {"beta", 4}}));
    EXPECT_EQ(std::vector<std::string>(dictionary.Keys().begin(), dictionary.Keys().end()),
              (std::vector<std::string>{"zeta", "alpha", "mid", "beta"}));
    EXPECT_EQ(dictionary.Count(), 4u);
    EXPECT_EQ(dictionary.At(2).first, "mid");
}

TEST_F(OrderedDictionaryTest, ExistingKeysKeepTheirPlace) {
    // A refused TryAdd leaves the old value 2, and Add reports the duplicate by throwing. Set
    // overwrites in place, so "alpha" stays second.
    EXPECT_FALSE(dictionary.TryAdd("alpha", 20));
    EXPECT_EQ(dictionary.Get("alpha"), 2);
    EXPECT_THROW(dictionary.Add("alpha", 20), std::invalid_argument);
    dictionary.Set("alpha", 22);
    dictionary.Set("omega", 5);
    dictionary["zeta"] += 10;
    // Subscripting a missing key inserts it at the end with a value-initialized int, which is why
    // "new" appears with 0.
    dictionary["new"];
    EXPECT_EQ(PairsOf(dictionary),
              (Pairs{{"zeta", 11}, {"alpha", 22}, {"mid", 3}, {"beta", 4}, {"omega", 5}, {"new", 0}}));
}

TEST_F(OrderedDictionaryTest, RemovalKeepsTheOrderAndTheIndexOfTheRest) {
    EXPECT_TRUE(dictionary.Remove("alpha"));
    EXPECT_FALSE(dictionary.Remove("alpha"));
    EXPECT_EQ(PairsOf(dictionary), (Pairs{{"zeta", 1}, {"mid", 3}, {"beta", 4}}));
    // Lookups after the removed pair must find the moved entries.
    EXPECT_EQ(dictionary.IndexOf("beta"), 2u);
    EXPECT_EQ(dictionary.Get("beta"), 4);
    EXPECT_EQ(*dictionary.Find("mid"), 3);
    EXPECT_FALSE(dictionary.Contains("alpha"));

    dictionary.TryAdd("alpha", 9); // a returning key goes to the end
    // Removing the first entry shifts the others, so "alpha" goes from index 3 to 2.
    dictionary.RemoveAt(0);
    EXPECT_EQ(PairsOf(dictionary), (Pairs{{"mid", 3}, {"beta", 4}, {"alpha", 9}}));
    EXPECT_EQ(dictionary.IndexOf("alpha"), 2u);
    // Three entries remain, so index 3 is the first one out of range.
    EXPECT_THROW(dictionary.RemoveAt(3), std::out_of_range);

    // Clearing has to empty the lookup as well as the entries, or "mid" would still be found. The
    // dictionary stays usable afterwards.
    dictionary.Clear();
    EXPECT_TRUE(dictionary.Empty());
    EXPECT_FALSE(dictionary.Contains("mid"));
    dictionary.TryAdd("again", 1);
    EXPECT_EQ(PairsOf(dictionary), (Pairs{{"again", 1}}));
}

TEST_F(OrderedDictionaryTest, LookupsByViewAndMissingKeys) {
    // The view is passed straight to the lookups, with no std::string built by the caller.
    const std::string_view key = "mid";
    EXPECT_TRUE(dictionary.Contains(key));
    // A missing key is reported in four ways: Find gives null, Get throws, IndexOf gives nullopt,
    // and TryGetValue returns false and leaves the output alone.
    EXPECT_EQ(dictionary.Find("nope"), nullptr);
    EXPECT_THROW(dictionary.Get("nope"), std::out_of_range);
    EXPECT_EQ(dictionary.IndexOf("nope"), std::nullopt);
    int value = -1;
    EXPECT_FALSE(dictionary.TryGetValue("nope", value));
    EXPECT_EQ(value, -1);
    EXPECT_TRUE(dictionary.TryGetValue(key, value));
    EXPECT_EQ(value, 3);
}

TEST_F(OrderedDictionaryTest, ValuesCanBeChangedInPlaceButKeysCannot) {
    // The loop variable is taken by value, yet the writes reach the dictionary, so the element
    // must carry a reference to the stored value. The assertion checks that the key stays const.
    // With the next loop, 1 becomes 10 and then 11.
    for (auto [key, value] : dictionary) {
        static_assert(std::is_const_v<std::remove_reference_t<decltype(key)>>);
        value *= 10;
    }
    for (int& value : dictionary.Values()) value += 1;
    EXPECT_EQ(PairsOf(dictionary), (Pairs{{"zeta", 11}, {"alpha", 21}, {"mid", 31}, {"beta", 41}}));
}

// Random adds, sets and removals against a plain vector model: catches a stale position
// index after a removal in the middle.
TEST(OrderedDictionaryModelTest, MatchesAVectorModelUnderMixedOperations) {
    OrderedDictionary<int, int> dictionary;
    std::vector<std::pair<int, int>> model;
    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    std::mt19937 random(1234);
    for (int step = 0; step < 3000; ++step) {
        // Only 40 keys over 3000 steps means that operations often meet both present and missing
        // keys.
        const int key = static_cast<int>(random() % 40);
        // The model is searched before either container changes, because the expected return value
        // depends on the state before the step. The iterator is found anew each step, since
        // growing or erasing from the vector can invalidate it.
        const auto found = std::find_if(model.begin(), model.end(), [key](const auto& p) { return p.first == key; });
        switch (random() % 3) {
        case 0:
            EXPECT_EQ(dictionary.TryAdd(key, step), found == model.end());
            if (found == model.end()) model.emplace_back(key, step);
            break;
        case 1:
            dictionary.Set(key, step);
            if (found == model.end()) model.emplace_back(key, step);
            else found->second = step;
            break;
        default:
            EXPECT_EQ(dictionary.Remove(key), found != model.end());
            if (found != model.end()) model.erase(found);
            break;
        }
        // A fatal assertion stops at the first step where the sizes part, instead of repeating the
        // mismatch for the remaining steps.
        ASSERT_EQ(dictionary.Count(), model.size());
    }
    std::vector<std::pair<int, int>> seen;
    for (const auto& [key, value] : dictionary) seen.emplace_back(key, value);
    EXPECT_EQ(seen, model);
    // Enumeration alone would not show a wrong lookup position, so each key is also looked up by
    // index and by value.
    for (std::size_t i = 0; i < model.size(); ++i) {
        EXPECT_EQ(dictionary.IndexOf(model[i].first), i);
        EXPECT_EQ(dictionary.Get(model[i].first), model[i].second);
    }
}

// The second "a" is refused and "d" goes to the end. Removing "a" closes the gap, so "d" moves
// from index 3 to 2.
TEST(OrderedSetTest, KeepsFirstInsertionOrderAndRemovesInPlace) {
    OrderedSet<std::string> set{"c", "a", "b"};
    EXPECT_FALSE(set.Add("a"));
    EXPECT_TRUE(set.Add("d"));
    EXPECT_TRUE(set.Remove("a"));
    EXPECT_FALSE(set.Remove("a"));
    EXPECT_EQ(std::vector<std::string>(set.begin(), set.end()), (std::vector<std::string>{"c", "b", "d"}));
    EXPECT_EQ(set.IndexOf("d"), 2u);
    EXPECT_TRUE(set.Contains(std::string_view("b")));
    EXPECT_EQ(set.At(1), "b");
    set.Clear();
    EXPECT_TRUE(set.Empty());
    EXPECT_EQ(set.begin(), set.end());
}

} // namespace
