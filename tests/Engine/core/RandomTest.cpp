/*
 * Pins down how raw 32-bit values become random integers, floats and points. Most tests queue
 * exact values in a ScriptedRandomSource, call the generator and compare with a result worked out
 * by hand, so the order of pushes must match the order of draws. Random works on shared state,
 * which its tests reset before and after use; SeededRandom draws from a source handed to it or
 * from its own seed. The remaining tests run the built-in generator and check repeatability,
 * bounds and spread.
 */
#include "Engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <stdexcept>
#include <vector>

using namespace Engine;

namespace {

// Drives the shared generator from exact raw values.
class ScriptedRandomTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset first, so that state left by an earlier test is gone before the scripted source is
        // installed.
        Random::ResetForTests();
        Random::SetSource(&source);
    }
    // Runs while the source member still exists, so the shared generator is not left pointing at a
    // destroyed object.
    void TearDown() override { Random::ResetForTests(); }

    ScriptedRandomSource source;
};

// The result is min plus the remainder of raw divided by the span. With 0..10, raw 0xFFFFFFFF is
// 4294967295, whose remainder by 10 is 5. From INT_MIN to INT_MAX the span is 4294967295, too
// large for int, so raw 0xFFFFFFFE reaches INT_MAX - 1 and 0xFFFFFFFF wraps to INT_MIN.
TEST_F(ScriptedRandomTest, IntegerRangeExcludesItsUpperEnd) {
    struct Case {
        int min, max;
        uint32_t raw;
        int expected;
    };
    const Case cases[] = {
        {0, 10, 0u, 0},
        {0, 10, 9u, 9},
        {0, 10, 10u, 0},
        {0, 10, 0xFFFFFFFFu, 5},
        {-5, 5, 0u, -5},
        {-5, 5, 9u, 4},
        {INT_MIN, INT_MAX, 0u, INT_MIN},
        {INT_MIN, INT_MAX, 0xFFFFFFFEu, INT_MAX - 1},
        {INT_MIN, INT_MAX, 0xFFFFFFFFu, INT_MIN},
        {INT_MAX - 1, INT_MAX, 0xFFFFFFFFu, INT_MAX - 1},
    };
    for (const Case& c : cases) {
        source.Push(c.raw);
        EXPECT_EQ(Random::Range(c.min, c.max), c.expected) << c.min << ".." << c.max << " raw " << c.raw;
    }
    EXPECT_EQ(source.Pending(), 0u);
}

// A reversed integer range counts as empty and yields min; its ends are not swapped. The queued 7
// must survive both calls, because a hidden draw would shift the values seen by later calls.
TEST_F(ScriptedRandomTest, EmptyIntegerRangeReturnsMinWithoutDrawing) {
    source.Push(7);
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 3), 5);
    EXPECT_EQ(source.Pending(), 1u);
}

// PushRange is the inverse of the integer Range: it queues a raw value that makes the matching
// call return the wanted number. For -3 in -5..5 that means an offset of 2 from min.
TEST_F(ScriptedRandomTest, PushRangeScriptsTheExactResult) {
    struct Case {
        int value, min, max;
    };
    const Case cases[] = {
        {0, 0, 1}, {9, 0, 10}, {-3, -5, 5}, {INT_MIN, INT_MIN, INT_MAX}, {INT_MAX - 1, INT_MIN, INT_MAX}};
    for (const Case& c : cases) {
        source.PushRange(c.value, c.min, c.max);
        EXPECT_EQ(Random::Range(c.min, c.max), c.value);
    }
    // Values the range could not return are refused: 10 is the excluded upper end, -1 lies below
    // min, and 5..5 can only give 5.
    EXPECT_THROW(source.PushRange(10, 0, 10), std::invalid_argument);
    EXPECT_THROW(source.PushRange(-1, 0, 10), std::invalid_argument);
    EXPECT_THROW(source.PushRange(4, 5, 5), std::invalid_argument);
    // Accepted, but nothing is queued, because Range(5, 5) does not draw and a queued value would
    // be left for the next call.
    source.PushRange(5, 5, 5);
    EXPECT_EQ(source.Pending(), 0u);
}

TEST_F(ScriptedRandomTest, UnitValueIncludesBothEnds) {
    source.Push(0);
    EXPECT_EQ(Random::Value(), 0.0f);
    source.Push(0xFFFFFFFFu);
    EXPECT_EQ(Random::Value(), 1.0f);
    for (double u : {0.0, 0.25, 0.5, 0.75, 1.0, 0.1}) {
        // The unit value survives the trip through 32 bits because raw steps of about 2.3e-10 are
        // finer than float spacing at these values; 0.1 comes back as exactly 0.1f.
        source.PushUnit(u);
        EXPECT_EQ(Random::Value(), static_cast<float>(u)) << u;
    }
    // Units outside 0..1 are clamped, and queued values come back in the order they were pushed.
    source.PushUnit(-3.0);
    source.PushUnit(7.0);
    EXPECT_EQ(Random::Value(), 0.0f);
    EXPECT_EQ(Random::Value(), 1.0f);
}

// Unlike the integer version, the float range includes its upper end and accepts reversed bounds.
// Raw 0 gives the first argument and the largest raw the second, even when the first is the
// greater, as in 5..-5.
TEST_F(ScriptedRandomTest, FloatRangeCanReturnEitherEndAndNeverLeavesIt) {
    struct Case {
        float min, max;
    };
    // The last two round past their upper end before the clamp.
    const Case cases[] = {{0.0f, 1.0f},
                          {0.1f, 0.3f},
                          {-7.3f, 2.9f},
                          {1e-3f, 1e7f},
                          {5.0f, -5.0f},
                          {2.0f, 2.0f},
                          {-6.03797007f, 5.56778431f},
                          {3.99516678f, -5.3796916f}};
    for (const Case& c : cases) {
        source.Push(0);
        float low = Random::Range(c.min, c.max);
        source.Push(0xFFFFFFFFu);
        float high = Random::Range(c.min, c.max);
        EXPECT_EQ(low, c.min) << c.min << ".." << c.max;
        EXPECT_EQ(high, c.max) << c.min << ".." << c.max;
        for (double u : {0.3, 0.999999, 0.5}) {
            source.PushUnit(u);
            float r = Random::Range(c.min, c.max);
            // fmin and fmax put the bounds in order, since some cases run downwards.
            EXPECT_GE(r, std::fmin(c.min, c.max));
            EXPECT_LE(r, std::fmax(c.min, c.max));
        }
    }
    source.PushUnit(0.5);
    EXPECT_EQ(Random::Range(10.0f, 20.0f), 15.0f);
}

// With nothing queued, a draw behaves like raw 0, so a test may leave out values whose result it
// doesn't care about.
TEST_F(ScriptedRandomTest, AnEmptyScriptYieldsTheLowEnd) {
    EXPECT_EQ(Random::Value(), 0.0f);
    EXPECT_EQ(Random::Range(3, 9), 3);
    EXPECT_EQ(Random::Range(-1.5f, 1.5f), -1.5f);
}

TEST_F(ScriptedRandomTest, ShapesStayOnOrInsideTheUnitRadius) {
    // Circle: angle, then radius; the largest radius lands on the rim.
    source.PushUnit(0.25);
    // A quarter turn points along +y and the largest radius is 1, giving (0, 1) up to rounding in
    // the sine and cosine.
    source.Push(0xFFFFFFFFu);
    Vector2 c = Random::PointInCircle();
    EXPECT_NEAR(c.x, 0.0f, 1e-6f);
    EXPECT_NEAR(c.y, 1.0f, 1e-6f);
    EXPECT_EQ(source.Pending(), 0u);

    // Sphere surface: height, then angle.
    source.Push(0xFFFFFFFFu);
    // At height 1 the ring around the axis has radius zero, so the angle cannot move the point,
    // but its draw is still taken.
    source.PushUnit(0.5);
    Vector3 top = Random::PointOnSphere();
    EXPECT_EQ(top.z, 1.0f);
    EXPECT_NEAR(top.Magnitude(), 1.0f, 1e-6f);

    // PointInSphere takes three draws, and three zeros give the centre exactly.
    source.Push(0);
    source.PushUnit(0.0);
    source.PushUnit(0.0);
    EXPECT_EQ(Random::PointInSphere(), Vector3::Zero());
    EXPECT_EQ(source.Pending(), 0u);
}

TEST(RandomTest, SharedGeneratorIsSeedableAndResettable) {
    Random::ResetForTests();
    std::vector<int> first;
    for (int i = 0; i < 8; ++i)
        first.push_back(Random::Range(0, 1000000));
    Random::ResetForTests();
    // Repeats the eight draws after a second reset: the reset must restore the starting state, not
    // merely reseed with something new.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Random::Range(0, 1000000), first[static_cast<size_t>(i)]);

    Random::Seed(99);
    float a = Random::Value();
    Random::Seed(99);
    EXPECT_EQ(Random::Value(), a);

    // A scripted source replaces the built-in one until it is cleared.
    ScriptedRandomSource scripted;
    Random::SetSource(&scripted);
    EXPECT_EQ(&Random::Source(), &scripted);
    // The generator keeps the address of the source, so a local one has to be detached before it
    // goes out of scope.
    Random::SetSource(nullptr);
    EXPECT_NE(&Random::Source(), &scripted);
    Random::ResetForTests();
}

// The reset makes the draws the same on each run, so the count check cannot fail by chance from
// one run to the next.
TEST(RandomTest, BuiltInDrawsCoverTheRangeAndStayInside) {
    Random::ResetForTests();
    int counts[10] = {};
    for (int i = 0; i < 10000; ++i) {
        int r = Random::Range(0, 10);
        // These two must be ASSERTs: a value outside 0..9 would otherwise index past the counts
        // array below.
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 10);
        ++counts[r];
        float f = Random::Range(-2.0f, 2.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 2.0f);
        ASSERT_LE(Random::PointInSphere().Magnitude(), 1.0f + 1e-6f);
        ASSERT_NEAR(Random::PointOnSphere().Magnitude(), 1.0f, 1e-5f);
    }
    // 10000 draws over ten values average 1000 each with a standard deviation near 30, so 800
    // leaves ample room.
    for (int count : counts)
        EXPECT_GT(count, 800);
    Random::ResetForTests();
}

// A xorshift state of zero would produce zeros forever, so seed 0 has to be turned into some other
// state.
TEST(XorShiftRandomSourceTest, SameSeedSameSequenceAndSeedZeroIsNotStuck) {
    XorShiftRandomSource a(42), b(42), c(43), zero(0);
    bool differs = false;
    bool zeroMoves = false;
    for (int i = 0; i < 16; ++i) {
        uint32_t x = a.NextUInt32();
        EXPECT_EQ(x, b.NextUInt32());
        // Once a flag is set, the short circuit stops drawing from c or zero. That is harmless
        // here because neither has to stay in step with a.
        differs = differs || x != c.NextUInt32();
        zeroMoves = zeroMoves || zero.NextUInt32() != 0;
    }
    EXPECT_TRUE(differs);
    EXPECT_TRUE(zeroMoves);
}

// SeededRandom scales the raw value by raw / 2^32 where Random::Range takes a remainder. Raw
// 0x80000000 is exactly one half, so Next(10) gives 5, while a remainder would give 8. The
// fraction stays below 1, which keeps upper bounds excluded: 6 times the top fraction is just
// under 6, so Next(-3, 3) ends at 2.
TEST(SeededRandomTest, ScriptedEndsOfEachDraw) {
    ScriptedRandomSource source;
    SeededRandom random(source);

    source.Push(0);
    EXPECT_EQ(random.NextDouble(), 0.0);
    source.Push(0xFFFFFFFFu);
    double top = random.NextDouble();
    EXPECT_LT(top, 1.0);
    EXPECT_EQ(top, 4294967295.0 / 4294967296.0);

    source.Push(0xFFFFFFFFu);
    EXPECT_EQ(random.Next(), INT_MAX - 1);
    source.Push(0xFFFFFFFFu);
    EXPECT_EQ(random.Next(10), 9);
    source.Push(0x80000000u);
    EXPECT_EQ(random.Next(10), 5);
    source.Push(0xFFFFFFFFu);
    EXPECT_EQ(random.Next(INT_MIN, INT_MAX), INT_MAX - 1);
    source.Push(0);
    EXPECT_EQ(random.Next(INT_MIN, INT_MAX), INT_MIN);
    source.Push(0xFFFFFFFFu);
    EXPECT_EQ(random.Next(-3, 3), 2);
    source.Push(0xFFFFFFFFu);
    EXPECT_EQ(random.NextByte(), 255);
    EXPECT_EQ(source.Pending(), 0u);
}

// Empty ranges return their lower end without touching the queued 123. Negative or reversed bounds
// throw, where Random::Range would return min.
TEST(SeededRandomTest, BoundsAndArgumentErrors) {
    ScriptedRandomSource source;
    SeededRandom random(source);
    source.Push(123);
    EXPECT_EQ(random.Next(0), 0);
    EXPECT_EQ(random.Next(4, 4), 4);
    EXPECT_EQ(source.Pending(), 1u);
    EXPECT_THROW(random.Next(-1), std::invalid_argument);
    EXPECT_THROW(random.Next(5, 4), std::invalid_argument);
}

TEST(SeededRandomTest, SeededGeneratorsRepeat) {
    SeededRandom a(7), b(7);
    for (int i = 0; i < 8; ++i) {
        double x = a.NextDouble();
        EXPECT_GE(x, 0.0);
        EXPECT_LT(x, 1.0);
        EXPECT_EQ(x, b.NextDouble());
    }
    // A copy continues the same sequence on its own.
    SeededRandom copy = a;
    // If the copy shared its state with a, these two calls would take successive numbers instead
    // of the same one.
    EXPECT_EQ(copy.Next(1000), a.Next(1000));
}

} // namespace
