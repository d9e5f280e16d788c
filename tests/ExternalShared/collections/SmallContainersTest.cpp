/*
 * Checks small index, range, id, random and pair types against fixed results, mostly through case
 * tables or short call sequences. The random tests take one of two routes: scripted draws are
 * queued in the exact order the code under test will take them, so a changed number or order of
 * draws shows up, while seeded tests draw repeatedly and check properties that hold for whatever
 * sequence comes out. Queued draws have to be in place before the call that uses them. A later
 * group repeats the range, ring, progression and bag checks near the ends of int, where results
 * must wrap or throw.
 */
#include "ExternalShared/collections/AntiRepeatRandom.h"
#include "ExternalShared/collections/ID4.h"
#include "ExternalShared/collections/IndexRange.h"
#include "ExternalShared/collections/LoopingIndex.h"
#include "ExternalShared/collections/MathfArithmeticProgression.h"
#include "ExternalShared/collections/RandomExtension.h"
#include "ExternalShared/collections/ValueHolders.h"
#include "ExternalShared/collections/WeightRandom.h"
#include "ScriptedRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// ---- LoopingIndex ----

TEST(LoopingIndexTest, StepsWrapIntoTheRing) {
    // Each step is a lambda without captures, which converts to a plain function pointer, so calls
    // to different methods fit in one table.
    struct Case {
        const char* name;
        int start;
        void (*step)(LoopingIndex&);
        int expected;
    };
    // Expected values are the unwrapped number modulo 5, brought back to 0..4 when negative.
    // Next(-7) at 1 gives -6, whose C++ remainder is -1, and adding 5 yields 4. Set(-13) gives -3,
    // then 2. A bare % would leave both negative.
    const Case cases[] = {
        {"Next(1) at 3", 3, [](LoopingIndex& i) { i.Next(1); }, 4},
        {"Next(1) at 4", 4, [](LoopingIndex& i) { i.Next(1); }, 0},
        {"Next(3) at 4", 4, [](LoopingIndex& i) { i.Next(3); }, 2},
        {"Next(12) at 0", 0, [](LoopingIndex& i) { i.Next(12); }, 2},
        {"Next(-1) at 0", 0, [](LoopingIndex& i) { i.Next(-1); }, 4},
        {"Next(-7) at 1", 1, [](LoopingIndex& i) { i.Next(-7); }, 4},
        {"Previous at 0", 0, [](LoopingIndex& i) { i.Previous(); }, 4},
        {"Previous at 3", 3, [](LoopingIndex& i) { i.Previous(); }, 2},
        {"Set(7)", 0, [](LoopingIndex& i) { i.Set(7); }, 2},
        {"Set(12)", 0, [](LoopingIndex& i) { i.Set(12); }, 2},
        {"Set(-1)", 0, [](LoopingIndex& i) { i.Set(-1); }, 4},
        {"Set(-13)", 0, [](LoopingIndex& i) { i.Set(-13); }, 2},
    };
    // A fresh ring per row keeps one case's steps from leaking into the next, and Set places it
    // before the step runs.
    for (const Case& c : cases) {
        LoopingIndex index(5);
        index.Set(c.start);
        c.step(index);
        EXPECT_EQ(static_cast<int>(index), c.expected) << c.name;
    }
}

TEST(LoopingIndexTest, PeekingAndOperators) {
    struct Case {
        const char* name;
        int at;
        int (*peek)(const LoopingIndex&);
        int expected;
    };
    // Peeks wrap the same way as moves: PreviousIndex(11) at 1 is -10, a whole number of turns, so
    // 0. A negative operand reverses the operator, so -(-2) at 4 goes forward to 6 and wraps to 1.
    const Case cases[] = {
        {"PreviousIndex(2) at 1", 1, [](const LoopingIndex& i) { return i.PreviousIndex(2); }, 4},
        {"PreviousIndex(11) at 1", 1, [](const LoopingIndex& i) { return i.PreviousIndex(11); }, 0},
        {"NextIndex(2) at 4", 4, [](const LoopingIndex& i) { return i.NextIndex(2); }, 1},
        {"NextIndex(10) at 4", 4, [](const LoopingIndex& i) { return i.NextIndex(10); }, 4},
        {"+(-1) at 0", 0, [](const LoopingIndex& i) { return i + (-1); }, 4},
        {"+0 at 2", 2, [](const LoopingIndex& i) { return i + 0; }, 2},
        {"+6 at 2", 2, [](const LoopingIndex& i) { return i + 6; }, 3},
        {"-(-2) at 4", 4, [](const LoopingIndex& i) { return i - (-2); }, 1},
        {"-3 at 1", 1, [](const LoopingIndex& i) { return i - 3; }, 3},
    };
    for (const Case& c : cases) {
        LoopingIndex index(5);
        index.Set(c.at);
        EXPECT_EQ(c.peek(index), c.expected) << c.name;
        // Peeking computes a position from the current one and leaves the ring where it was, which
        // is what separates NextIndex and the operators from Next and Previous.
        EXPECT_EQ(static_cast<int>(index), c.at) << c.name << " must not move the index";
    }
}

// The ring keeps a running count beside its wrapped position. Five single steps from 0 bring the
// position back to 0 while the count reads 5, and Set(7) stores 7 as the count although the
// position becomes 2.
TEST(LoopingIndexTest, UnclampedCountAndNeighbours) {
    LoopingIndex index(5);
    for (int i = 0; i < 4; ++i)
        index.Next(1);
    EXPECT_EQ(static_cast<int>(index), 4);
    index.Next(1);
    EXPECT_EQ(static_cast<int>(index), 0);
    EXPECT_EQ(index.currentUnclampedIndex(), 5);
    index.Previous();
    EXPECT_EQ(index.currentUnclampedIndex(), 4);
    index.Set(7);
    EXPECT_EQ(index.currentUnclampedIndex(), 7);

    LoopingIndex zero(5);
    // The lower-case previous() and next() return a new ring with the same capacity. Stepping back
    // from a fresh ring gives a count of 4, the wrapped position, and not -1.
    LoopingIndex back = zero.previous();
    EXPECT_EQ(static_cast<int>(back), 4);
    EXPECT_EQ(back.currentUnclampedIndex(), 4);
    EXPECT_EQ(back.Capacity, 5);
    EXPECT_EQ(static_cast<int>(back.next()), 0);

    EXPECT_EQ(LoopingIndex(3).ToString(), "[0, (3)]");
    LoopingIndex empty;
    empty.Next(3);
    EXPECT_EQ(static_cast<int>(empty), 0); // a ring without positions stays at 0
}

// ---- IndexRange ----

TEST(IndexRangeTest, DownwardRange) {
    // Both ends belong to the range and the order of the ends sets the direction, so 5 down to 2
    // holds four values: 5 - 2 + 1.
    IndexRange range(5, 2);
    EXPECT_EQ(range.Count(), 4);
    EXPECT_EQ(range.Direction(), -1);
    EXPECT_EQ(range.GetEnumerator(), (std::vector<int>{5, 4, 3, 2}));
    EXPECT_EQ(range.ToString(), "[5, 2]");
    EXPECT_TRUE(range.Contains(3));
    EXPECT_TRUE(range.Contains(2));
    EXPECT_FALSE(range.Contains(6));
    // Containment ignores direction: 2..4 runs upward yet lies inside 5..2, while 4..6 fails
    // because 6 is outside.
    EXPECT_TRUE(range.Contains(IndexRange(2, 4)));
    EXPECT_FALSE(range.Contains(IndexRange(4, 6)));
    range.Reverse();
    EXPECT_EQ(range.StartIndex, 2);
    EXPECT_EQ(range.EndIndex, 5);
    // Reverse swaps the ends in place, so the clone is reversed to prove that it shares no state
    // with the range it came from.
    IndexRange copy = range.Clone();
    copy.Reverse();
    EXPECT_EQ(range.StartIndex, 2);
    std::vector<int> upward;
    for (int v : IndexRange(1, 3))
        upward.push_back(v);
    EXPECT_EQ(upward, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(IndexRange(4, 4).GetEnumerator(), (std::vector<int>{4}));
}

TEST(IndexRangeTest, OffsetByEdits) {
    struct Case {
        IndexRange edit;
        int delta;
        int start;
        int end;
    };
    // The rows fit one rule: an end moves by the delta when the lower end of the edit is not above
    // it. For {15, 30} with -2, 15 is above the start 10 but not above the end 20, so 10 stays and
    // 20 becomes 18. The upper end of the edit plays no part in these results.
    const Case cases[] = {
        {{0, 5}, 3, 13, 23},    // before the range: both ends move
        {{10, 12}, 2, 12, 22},  // starts at the start: both ends move
        {{15, 30}, -2, 10, 18}, // starts inside: only the end moves
        {{25, 30}, 4, 10, 20},  // after the range: nothing
        {{5, 15}, 1, 11, 21},   // ends inside: both ends move
        {{5, 25}, 1, 11, 21},   // covers the range: both ends move
        {{12, 5}, 1, 11, 21},   // a downward edit range counts by its ends
    };
    for (const Case& c : cases) {
        IndexRange range(10, 20);
        range.Offset(std::vector<std::pair<IndexRange, int>>{{c.edit, c.delta}});
        EXPECT_EQ(range.StartIndex, c.start) << c.edit.ToString();
        EXPECT_EQ(range.EndIndex, c.end) << c.edit.ToString();
    }
    // Ends are judged by value and not by role. Here the start is the larger number, so the same
    // edit moves the start from 20 to 18 and leaves the end at 10.
    IndexRange downward(20, 10);
    downward.Offset(std::vector<std::pair<IndexRange, int>>{{{15, 30}, -2}});
    EXPECT_EQ(downward.StartIndex, 18);
    EXPECT_EQ(downward.EndIndex, 10);
}

// ---- ID4 ----

TEST(ID4Test, Hierarchy) {
    // A child id is the parent times 16 plus the child number, so 1 and 2 give 18, and super()
    // undoes that step to return 1.
    const ID4 parent(1);
    const ID4 child = parent[2];
    EXPECT_EQ(static_cast<int>(child), 18);
    EXPECT_EQ(child.super(), parent);
    EXPECT_TRUE(child.hasSuper());
    EXPECT_FALSE(parent.hasSuper());
    EXPECT_TRUE(child.isa(parent));
    EXPECT_FALSE(parent.isa(child));
    // isa means a strict descendant at any depth, so an id is not its own kind, while child[3],
    // two levels down, still counts under parent. Every other id tested descends from none, but
    // none does not descend from itself.
    EXPECT_FALSE(child.isa(child));
    EXPECT_TRUE(child[3].isa(parent));
    EXPECT_TRUE(child.isa(ID4::none));
    EXPECT_FALSE(ID4::none.isa(ID4::none));
    // same also accepts equality, unlike isa, but none is still not the same as none even though
    // the two compare equal.
    EXPECT_TRUE(child.same(ID4(18)));
    EXPECT_TRUE(child.same(parent));
    EXPECT_FALSE(ID4::none.same(ID4::none));
    EXPECT_EQ(ID4(0), ID4::none);
    EXPECT_EQ(child.ToString(), "18");
    EXPECT_EQ(child.GetHashCode(), 18);
    EXPECT_TRUE(child.Equals(ID4(18)));
    EXPECT_NE(child, parent);
    // 2 * 16 + 17 is 49; masking the child to 4 bits would have given 33.
    EXPECT_EQ(static_cast<int>(ID4(2)[17]), 49); // the child is not masked to 4 bits
}

// ---- AntiRepeatRandom ----

class AntiRepeatRandomTest : public SeededRandomTest {};

// Draws are compared in groups of four starting from a new bag, because the promise holds per
// cycle: a value may end one cycle and open the next. Sorting removes the random order, leaving
// just the set 10..13.
TEST_F(AntiRepeatRandomTest, EveryValueOncePerCycle) {
    AntiRepeatRandom bag(4, 10);
    for (int cycle = 0; cycle < 50; ++cycle) {
        std::vector<int> drawn;
        for (int i = 0; i < 4; ++i)
            drawn.push_back(bag.Next());
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(drawn, (std::vector<int>{10, 11, 12, 13})) << "cycle " << cycle;
    }
    // A bag of one starts a new cycle on each draw, so its value repeats, while a bag of zero has
    // nothing to give and throws.
    AntiRepeatRandom single(1, 7);
    EXPECT_EQ(single.Next(), 7);
    EXPECT_EQ(single.Next(), 7);
    EXPECT_THROW(AntiRepeatRandom(0, 3).Next(), Vexo::ArgumentError);
}

// Uses the scripted source because the seeded tests cannot see which positions are drawn, or from
// what bounds.
class ScriptedBagTest : public ScriptedRandomTest {};

// Each draw picks a position between the count already taken and the bag size, and swaps that
// entry to the front part. The bag keeps its order across cycles: it stands at [2, 0, 1] when the
// fourth draw picks position 1, giving 0. A bag reset to [0, 1, 2] would give 1 there.
TEST_F(ScriptedBagTest, DrawsFromTheRestOfTheBag) {
    AntiRepeatRandom bag(3, 0);
    source.PushRange(2, 0, 3); // takes 2, bag becomes [2, 1, 0]
    source.PushRange(2, 1, 3); // takes 0, bag becomes [2, 0, 1]
    source.PushRange(2, 2, 3); // only 1 is left
    source.PushRange(1, 0, 3); // a new cycle over the whole bag
    EXPECT_EQ(bag.Next(), 2);
    EXPECT_EQ(bag.Next(), 0);
    EXPECT_EQ(bag.Next(), 1);
    EXPECT_EQ(bag.Next(), 0);
}

// ---- WeightRandom ----

class WeightRandomTest : public ScriptedRandomTest {};

// Each choice appears in the entry list as often as its weight, and a draw picks a position in
// that list. The predicate receives the candidate and the last result, and returning true rejects
// the candidate and forces another draw. Position 1 holds choice 1 again, so the second call needs
// two draws before position 2 gives 2.
TEST_F(WeightRandomTest, ChoicesRepeatByWeightAndSkipRedraws) {
    WeightRandom random(std::vector<int>{0, 2, 1}); // entries [1, 1, 2]
    auto notTwice = [](int choice, int last) { return choice == last; };
    source.PushRange(0, 0, 3);
    EXPECT_EQ(random.Next(notTwice), 1);
    source.PushRange(1, 0, 3); // 1 again: rejected
    source.PushRange(2, 0, 3);
    EXPECT_EQ(random.Next(notTwice), 2);
    source.PushRange(2, 0, 3); // 2 again: rejected
    source.PushRange(0, 0, 3);
    EXPECT_EQ(random.Next(notTwice), 1);
}

// Zero and negative weights add no entries, leaving choice 1 alone. A single entry is returned
// without consulting the predicate, so even one that rejects everything cannot block it, and no
// draw is queued.
TEST_F(WeightRandomTest, OneEntryIsTakenWithoutDrawing) {
    WeightRandom random(Vexo::Array<int>{0, 1, -3});
    auto rejectAll = [](int, int) { return true; };
    EXPECT_EQ(random.Next(rejectAll), 1);
    EXPECT_EQ(random.Next(rejectAll), 1);
}

TEST_F(WeightRandomTest, HopelessDrawsAreArgumentErrors) {
    EXPECT_THROW(WeightRandom(std::vector<int>{0, 0}).Next([](int, int) { return false; }),
                 Vexo::ArgumentError);
    // A predicate that refuses every entry must end in an error instead of redrawing forever. No
    // draw is queued for this call.
    WeightRandom random(std::vector<int>{1, 1});
    EXPECT_THROW(random.Next([](int, int) { return true; }), Vexo::ArgumentError);
    // One choice of weight 3 under "never twice in a row": the second draw cannot succeed.
    WeightRandom single(std::vector<int>{3});
    // Weight 3 makes three entries, all choice 0, so the single-entry shortcut does not apply and
    // the predicate counts. The first draw passes because there is no earlier 0 to match; after
    // it, every entry equals the last result.
    auto notTwice = [](int choice, int last) { return choice == last; };
    source.PushRange(1, 0, 3);
    EXPECT_EQ(single.Next(notTwice), 0);
    EXPECT_THROW(single.Next(notTwice), Vexo::ArgumentError);
}

class WeightRandomSeededTest : public SeededRandomTest {};

// Starting last at -1 matches no choice, so the first draw passes the comparison. With 0 barred
// and repeats barred, the results must alternate between 1 and 2, which is why the final set is
// certain and not merely likely.
TEST_F(WeightRandomSeededTest, NeverAZeroWeightNorTheSameTwice) {
    WeightRandom random(std::vector<int>{0, 2, 1});
    int last = -1;
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        const int choice = random.Next([](int c, int l) { return c == l; });
        EXPECT_NE(choice, 0);
        EXPECT_NE(choice, last);
        last = choice;
        seen.insert(choice);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2}));
}

// ---- RandomExtension ----

class RandomExtensionTest : public ScriptedRandomTest {};

// The comparisons are strict, and the values on the edge show it: a unit draw of 0.0 fails a 0
// percent chance, and exactly 0.5 yields false from Boolean and -1 from Sign. The scripts also use
// 1.0, so a unit draw may reach its upper end.
TEST_F(RandomExtensionTest, CoinsAndPercentages) {
    source.PushUnit(0.19);
    EXPECT_TRUE(RandomExtension::Percentage(20)); // 19 < 20
    source.PushUnit(0.25);
    EXPECT_FALSE(RandomExtension::Percentage(20));
    source.PushUnit(0.0);
    EXPECT_FALSE(RandomExtension::Percentage(0));
    source.PushUnit(0.5);
    EXPECT_FALSE(RandomExtension::Boolean());
    source.PushUnit(0.75);
    EXPECT_TRUE(RandomExtension::Boolean());
    source.PushUnit(0.5);
    EXPECT_EQ(RandomExtension::Sign(), -1);
    source.PushUnit(1.0);
    EXPECT_EQ(RandomExtension::Sign(), 1);
}

TEST_F(RandomExtensionTest, ExcludeOneNumber) {
    struct Case {
        int min, max, excluded;
        int drawMin, drawMax; // the range the draw is made in
        double side;          // a unit draw deciding the side, or -1 for none
        int value;
    };
    // The upper bound is exclusive. An excluded number at either edge just shortens the range, as
    // 0 turns 0..5 into 1..5. One in the middle splits it, and a unit draw picks the side: 0.5
    // takes the upper part 3..5 and 0.75 the lower part 0..2. One outside the range changes
    // nothing and needs no side draw.
    const Case cases[] = {
        {0, 5, 0, 1, 5, -1, 1},   {0, 5, 4, 0, 4, -1, 3}, {0, 5, 2, 3, 5, 0.5, 3},
        {0, 5, 2, 0, 2, 0.75, 1}, {0, 5, 9, 0, 5, -1, 4}, {0, 5, -3, 0, 5, -1, 0},
    };
    for (const Case& c : cases) {
        // The side is queued before the number because it decides the bounds of the draw that
        // follows.
        if (c.side >= 0) source.PushUnit(c.side);
        source.PushRange(c.value, c.drawMin, c.drawMax);
        EXPECT_EQ(RandomExtension::Exclude(c.min, c.max, c.excluded), c.value)
            << c.min << ".." << c.max << " \\ " << c.excluded;
    }
    // Three ways to have no candidate: the sole number is the excluded one, the range is empty, or
    // its bounds are reversed.
    EXPECT_THROW(RandomExtension::Exclude(3, 4, 3), Vexo::ArgumentError);
    EXPECT_THROW(RandomExtension::Exclude(3, 3, 9), Vexo::ArgumentError);
    EXPECT_THROW(RandomExtension::Exclude(5, 2, 3), Vexo::ArgumentError);
}

// The list version draws from the full range and redraws on a listed number, so 1 and 3 are
// discarded before 2 is accepted. The list has as many entries as the range has numbers, yet the
// duplicate 3 and the outside 9 must not make the range look used up.
TEST_F(RandomExtensionTest, ExcludeAList) {
    source.PushRange(1, 0, 4);
    source.PushRange(3, 0, 4);
    source.PushRange(2, 0, 4);
    EXPECT_EQ(RandomExtension::Exclude(0, 4, std::vector<int>{1, 3, 3, 9}), 2);
    // Here the list covers all of 0..3, so the call has to throw, since redrawing could never end.
    EXPECT_THROW(RandomExtension::Exclude(0, 3, std::vector<int>{2, 0, 1}), Vexo::ArgumentError);
    EXPECT_THROW(RandomExtension::Exclude(0, 0, std::vector<int>{}), Vexo::ArgumentError);
}

TEST_F(RandomExtensionTest, UnionOfTwoIntervals) {
    source.PushUnit(0.5);
    EXPECT_FLOAT_EQ(RandomExtension::Union(0, 1, 5, 4), 0.5f); // only the lower one is valid
    // With both intervals reversed the result is 0 and no draw is queued.
    EXPECT_FLOAT_EQ(RandomExtension::Union(2, 1, 5, 4), 0.0f);
    source.PushUnit(0.5);
    EXPECT_FLOAT_EQ(RandomExtension::Union(2, 1, 4, 6), 5.0f);
    // When both intervals are valid, a draw from 0..100 chooses between them: 49 takes the lower,
    // 50 the upper. The split is even although the second interval is ten times as long, so the
    // result is not uniform over the combined length.
    source.PushRange(49, 0, 100);
    source.PushUnit(1.0);
    EXPECT_FLOAT_EQ(RandomExtension::Union(0, 1, 10, 20), 1.0f);
    source.PushRange(50, 0, 100);
    source.PushUnit(0.0);
    EXPECT_FLOAT_EQ(RandomExtension::Union(0, 1, 10, 20), 10.0f);
}

TEST_F(RandomExtensionTest, Ranges) {
    source.PushRange(7, 3, 9);
    EXPECT_EQ(RandomExtension::Range(3, 9), 7);
    source.PushUnit(0.5);
    EXPECT_FLOAT_EQ(RandomExtension::Range(2.0f, 4.0f), 3.0f);
    source.PushUnit(1.0);
    // The vector carries the bounds, x as the minimum and y as the maximum.
    EXPECT_FLOAT_EQ(RandomExtension::Range(Engine::Vector2(1.0f, 2.0f)), 2.0f);
}

// ---- arithmetic progressions ----

TEST(MathfArithmeticProgressionTest, Formulas) {
    EXPECT_FLOAT_EQ(MathfArithmeticProgression::Sum(1, 5, 5), 15.0f);
    // The results fit 2 * sum / (n * (n - 1)) - 2 * first / (n - 1). For n = 5 that is 1.5 - 0.5 =
    // 1. At n = 0 the first term alone is infinite; at n = 1 both are, and infinity minus infinity
    // is NaN. Rearranging the formula could change these two results.
    EXPECT_FLOAT_EQ(MathfArithmeticProgression::CalculateRate(5, 1, 15), 1.0f);
    EXPECT_TRUE(std::isinf(MathfArithmeticProgression::CalculateRate(0, 1, 15)));
    EXPECT_TRUE(std::isnan(MathfArithmeticProgression::CalculateRate(1, 1, 15)));
    // The result is one less than the number of terms needed. The mean of 1 and 5 is 3, so 15
    // takes five terms and gives 4, while 16 takes six and gives 5. The last argument is where
    // counting starts: ten terms already exceed 15, so the answer is 10 - 1 = 9.
    EXPECT_EQ(MathfArithmeticProgression::ApproximateNFromSum(1, 5, 15, 0), 4);
    EXPECT_EQ(MathfArithmeticProgression::ApproximateNFromSum(1, 5, 16, 0), 5);
    EXPECT_EQ(MathfArithmeticProgression::ApproximateNFromSum(1, 5, 15, 10), 9);
    EXPECT_EQ(MathfArithmeticProgression::ApproximateNFromSum(1, 5, 0, 3), 2);
    EXPECT_EQ(MathfArithmeticProgression::ApproximateNFromSum(-1, -5, -2, 3), 2);
    // A mean that is not positive never reaches a positive sum.
    EXPECT_THROW(MathfArithmeticProgression::ApproximateNFromSum(-1, 1, 10, 0), Vexo::ArgumentError);
    EXPECT_THROW(MathfArithmeticProgression::ApproximateNFromSum(-3, -1, 10, 0), Vexo::ArgumentError);
    // A tiny positive mean does reach the sum, but it would take about 1e13 terms, more than an
    // int can count, hence a different error from the cases above.
    EXPECT_THROW(MathfArithmeticProgression::ApproximateNFromSum(0.0001f, 0.0001f, 1e9f, 0),
                 Vexo::ArgumentOutOfRangeError);
}

// ---- integer extremes ----

// Counts and values near the ends of int wrap like 32-bit integers (or fail plainly) instead
// of overflowing; the sanitizer build traps any overflow left here.
TEST(IntegerExtremesTest, SmallContainersWrapInsteadOfOverflowing) {
    // The running count wraps from INT_MAX to INT_MIN and back, and the position derived from it
    // must still land inside the ring.
    LoopingIndex index(5);
    index.Next(INT_MAX);
    index.Next(1);
    EXPECT_EQ(index.currentUnclampedIndex(), INT_MIN);
    index.Previous();
    EXPECT_EQ(index.currentUnclampedIndex(), INT_MAX);
    EXPECT_GE(static_cast<int>(index), 0);
    EXPECT_LT(static_cast<int>(index), 5);

    // The last value is INT_MAX itself, so a loop that steps past the end before testing would
    // overflow; the walk has to stop on reaching the end. The downward range checks the same at
    // INT_MIN.
    EXPECT_EQ(IndexRange(INT_MAX - 2, INT_MAX).GetEnumerator(),
              (std::vector<int>{INT_MAX - 2, INT_MAX - 1, INT_MAX}));
    EXPECT_EQ(IndexRange(INT_MIN + 1, INT_MIN).GetEnumerator(), (std::vector<int>{INT_MIN + 1, INT_MIN}));
    EXPECT_EQ(IndexRange(1, INT_MAX).Count(), INT_MAX);
    // Both ends count, so 0..INT_MAX holds one value more than an int can express. Count throws
    // here, whereas Offset below wraps.
    EXPECT_THROW(IndexRange(0, INT_MAX).Count(), std::overflow_error);
    EXPECT_THROW(IndexRange(INT_MIN, INT_MAX).Count(), std::overflow_error);
    IndexRange top(INT_MAX - 1, INT_MAX);
    top.Offset(std::vector<std::pair<IndexRange, int>>{{{0, 1}, 1}});
    EXPECT_EQ(top.StartIndex, INT_MAX);
    EXPECT_EQ(top.EndIndex, INT_MIN);

    // A sum of 0 needs no further terms, so the answer is the starting count minus one, and
    // INT_MIN - 1 wraps to INT_MAX.
    EXPECT_EQ(MathfArithmeticProgression::ApproximateNFromSum(1, 5, 0, INT_MIN), INT_MAX);
    // 50000 x 49999 wraps to -1795017296 as a 32-bit product.
    EXPECT_FLOAT_EQ(MathfArithmeticProgression::CalculateRate(50000, 0, 1e9f), 2e9f / -1795017296.0f);
}

class IntegerExtremesBagTest : public SeededRandomTest {};

// The three values are INT_MAX - 1, INT_MAX and the wrapped INT_MIN, which sorts to the front.
TEST_F(IntegerExtremesBagTest, BagValuesWrapPastTheTopOfInt) {
    AntiRepeatRandom bag(3, INT_MAX - 1);
    std::vector<int> drawn{bag.Next(), bag.Next(), bag.Next()};
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<int>{INT_MIN, INT_MAX - 1, INT_MAX}));
}

// ---- holders ----

TEST(ValueHoldersTest, ListsForwardToTheirItems) {
    // The outer braces fill the holder and the inner ones its list. Index 2 is the first position
    // past two items and -1 lies before the start, so the bounds check is tried on both sides.
    FloatList floats{{1.5f, 2.5f}};
    EXPECT_EQ(floats.Count(), 2);
    EXPECT_FLOAT_EQ(floats[1], 2.5f);
    EXPECT_THROW(floats[2], Vexo::ArgumentOutOfRangeError);
    StringList strings{{"a"}};
    EXPECT_EQ(strings[0], "a");
    EXPECT_THROW(strings[-1], Vexo::ArgumentOutOfRangeError);
    IntIntPair pair(3, 4);
    EXPECT_EQ(pair.Key + pair.Value, 7);
    StringFloatPair named("speed", 2.0f);
    EXPECT_EQ(named.Name, "speed");
}

} // namespace
