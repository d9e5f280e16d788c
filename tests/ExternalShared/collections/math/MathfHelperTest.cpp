/*
 * Exercises the scalar helpers where a small change of implementation would show: halfway
 * rounding, inclusive or exclusive bounds, integer wraparound, NaN, and fractions outside 0 to 1.
 * The tests share no state and can run in any order. Exact comparison is used where a function
 * must return an end value itself, and a tolerance where a curve is sampled. Several integer and
 * floating-point overloads share a name but follow different rules, so the literal types in the
 * calls decide which rule is tested.
 */
#include "ExternalShared/collections/math/MathfHelper.h"
#include "ExternalShared/collections/Errors.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

using Vexo::Helpers::MathfHelper;

TEST(MathfHelperTest, MaxOfEmptyIsZeroAndNegativesCompareSigned) {
    // An empty list gives 0, so a caller cannot tell it from a list whose largest value is 0.
    EXPECT_EQ(MathfHelper::Max({}), 0);
    // With only negative values, a search that started from 0 would wrongly return 0.
    const std::vector<std::int64_t> negatives{-5, -3};
    EXPECT_EQ(MathfHelper::Max(negatives), -3);
    // 4000000000 does not fit in 32 signed bits. Cut to that size it would turn negative and 7
    // would win.
    const std::vector<std::int64_t> wide{INT64_MIN, 4000000000LL, 7};
    EXPECT_EQ(MathfHelper::Max(wide), 4000000000LL);
}

TEST(MathfHelperTest, RoundToPrecisionSendsHalfwayValuesToEven) {
    struct Case {
        float value;
        int precision;
        float expected;
    };
    // Values such as 0.125, 0.375 and 2.5 are exact in binary, so they are true ties: 12.5 goes to
    // 12 and 37.5 to 38. A negative precision acts as 0, which takes 7.7 to 8.
    const Case cases[] = {
        {0.125f, 2, 0.12f}, {0.375f, 2, 0.38f}, {2.5f, 0, 2.0f},  {3.5f, 0, 4.0f},
        {-2.5f, 0, -2.0f},  {1.26f, 1, 1.3f},   {7.7f, -3, 8.0f}, {123.456f, 1, 123.5f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(MathfHelper::RoundToPrecision(c.value, c.precision), c.expected)
            << c.value << " at precision " << c.precision;
    }
}

TEST(MathfHelperTest, ApproximatelyScaleComparesAfterRounding) {
    // Both sides round to 1.00 at two decimals. In the next check 1.006 becomes 1.01, so the pair
    // differs although the gap is only 0.01.
    EXPECT_TRUE(MathfHelper::ApproximatelyScale(1.004f, 0.996f, 2));
    EXPECT_FALSE(MathfHelper::ApproximatelyScale(1.006f, 0.996f, 2));
    EXPECT_TRUE(MathfHelper::ApproximatelyScale(10.2f, 9.8f, 0));
}

TEST(MathfHelperTest, BetweenIncludesFloatUpperBoundButNotIntegerOne) {
    EXPECT_TRUE(MathfHelper::Between(5.0f, 0.0f, 5.0f));
    EXPECT_TRUE(MathfHelper::Between(0.0f, 0.0f, 5.0f));
    // With the lower bound above the upper one, no value can satisfy both comparisons.
    EXPECT_FALSE(MathfHelper::Between(5.0f, 6.0f, 5.0f));
    // Comparisons with NaN are false, so a NaN in any of the three positions must give false.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(MathfHelper::Between(nan, 0.0f, 5.0f));
    EXPECT_FALSE(MathfHelper::Between(1.0f, nan, 5.0f));
    EXPECT_FALSE(MathfHelper::Between(1.0f, 0.0f, nan));

    // Integer arguments select a half-open range, the form that suits index checks: 0 is inside
    // and 5 is outside.
    EXPECT_FALSE(MathfHelper::Between(5, 0, 5));
    EXPECT_TRUE(MathfHelper::Between(4, 0, 5));
    EXPECT_TRUE(MathfHelper::Between(0, 0, 5));
    EXPECT_FALSE(MathfHelper::Between(-1, 0, 5));
}

TEST(MathfHelperTest, MinMaxTestsTheUpperBoundFirst) {
    // With crossed bounds the order of the tests decides the result. 4 is above 3 and returns 3
    // before the lower bound 5 is looked at, while 2 passes the first test and is then raised to
    // 5.
    EXPECT_EQ(MathfHelper::MinMax(4, 5, 3), 3);
    EXPECT_EQ(MathfHelper::MinMax(2, 5, 3), 5);
    EXPECT_EQ(MathfHelper::MinMax(7, 0, 10), 7);
    EXPECT_FLOAT_EQ(MathfHelper::MinMax(4.0f, 5.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(MathfHelper::MinMax(-1.0f, 0.0f, 1.0f), 0.0f);
    // NaN is neither above nor below a bound, so it comes back unchanged.
    EXPECT_TRUE(std::isnan(MathfHelper::MinMax(std::numeric_limits<float>::quiet_NaN(), 0.0f, 1.0f)));
}

TEST(MathfHelperTest, PercentageIsNotClamped) {
    EXPECT_FLOAT_EQ(MathfHelper::Percentage(15.0f, 0.0f, 10.0f), 1.5f);
    EXPECT_FLOAT_EQ(MathfHelper::Percentage(-5.0f, 0.0f, 10.0f), -0.5f);
    EXPECT_FLOAT_EQ(MathfHelper::Percentage(3.0f, 2.0f, 4.0f), 0.5f);
    // An empty range gives 0 where the plain formula would divide by zero.
    EXPECT_FLOAT_EQ(MathfHelper::Percentage(1.0f, 2.0f, 2.0f), 0.0f);
}

TEST(MathfHelperTest, HerpSamplesOvershootAndExactEnds) {
    struct Case {
        float t;
        float expected;
    };
    // These samples lie on 2.2t - 1.2t², where 2.2 and 1.2 are 2 and 1 plus the overshoot 0.2. For
    // t = 0.5 that is 1.1 - 0.3 = 0.8. The peak is at t = 11/12, just above 1, before the curve
    // settles back to 1.
    const Case cases[] = {{0.25f, 0.475f}, {0.5f, 0.8f}, {0.75f, 0.975f}, {11.0f / 12.0f, 1.008333f}};
    for (const Case& c : cases)
        EXPECT_NEAR(MathfHelper::Herp(c.t, 0.2f), c.expected, 1e-5f) << c.t;
    EXPECT_GT(MathfHelper::Herp(11.0f / 12.0f, 0.2f), 1.0f);

    // The longer form takes start, end, fraction and overshoot, so from 0 to 1 it must match the
    // short form. The checks after it clamp the fraction: 7 gives the end and -3 the start.
    EXPECT_EQ(MathfHelper::Herp(0.0f, 1.0f, 0.5f, 0.2f), MathfHelper::Herp(0.5f, 0.2f));
    EXPECT_EQ(MathfHelper::Herp(1.0f, 0.2f), 1.0f);
    EXPECT_EQ(MathfHelper::Herp(10.0f, 1.0f, 1.0f, 0.2f), 1.0f);
    EXPECT_EQ(MathfHelper::Herp(10.0f, 1.0f, 7.0f, 0.2f), 1.0f);
    EXPECT_EQ(MathfHelper::Herp(10.0f, 1.0f, -3.0f, 0.2f), 10.0f);
}

TEST(MathfHelperTest, BerpSamplesBounceAndEndExactly) {
    struct Case {
        float t;
        float expected;
    };
    // The curve passes 1, peaks near 1.054, dips to 0.967 and comes back. The expected values have
    // three decimals, hence the tolerance of 6e-4.
    const Case cases[] = {{0.1f, 0.299f},   {0.25f, 0.637f}, {0.5f, 1.018f},
                          {0.585f, 1.054f}, {0.75f, 0.967f}, {0.9f, 0.995f}};
    for (const Case& c : cases)
        EXPECT_NEAR(MathfHelper::Berp(0.0f, 1.0f, c.t), c.expected, 6e-4f) << c.t;
    // The ends must be hit exactly, and fractions beyond them return the nearer end.
    EXPECT_EQ(MathfHelper::Berp(0.0f, 1.0f, 0.0f), 0.0f);
    EXPECT_EQ(MathfHelper::Berp(0.0f, 1.0f, 1.0f), 1.0f);
    EXPECT_EQ(MathfHelper::Berp(0.0f, 1.0f, 2.0f), 1.0f);
    EXPECT_EQ(MathfHelper::Berp(4.0f, 8.0f, -1.0f), 4.0f);
}

TEST(MathfHelperTest, RestClampAddReportsExcessAndKeepsRestWhenInside) {
    struct Case {
        float value, rest, add;
        float expectedValue, expectedRest;
        bool clamped;
    };
    // In the first row 8 + 5 = 13 stops at 10 with a rest of 3. In the second, 2 - 5 = -3 stops at
    // 0, and the rest is again 3, without a sign, replacing the old 7.
    const Case cases[] = {
        {8.0f, 0.0f, 5.0f, 10.0f, 3.0f, true},
        {2.0f, 7.0f, -5.0f, 0.0f, 3.0f, true},
        {2.0f, 7.0f, 3.0f, 5.0f, 7.0f, false},
        {2.0f, 7.0f, 8.0f, 10.0f, 7.0f, false}, // landing on the bound is not passing it
    };
    for (const Case& c : cases) {
        // Value and rest are changed through references, so working copies are needed for the
        // const table.
        float value = c.value;
        float rest = c.rest;
        EXPECT_EQ(MathfHelper::RestClampAdd(0.0f, 10.0f, value, rest, c.add), c.clamped)
            << c.value << "+" << c.add;
        EXPECT_FLOAT_EQ(value, c.expectedValue);
        EXPECT_FLOAT_EQ(rest, c.expectedRest);
    }
}

TEST(MathfHelperTest, PowersWrapLikeThirtyTwoBitIntegers) {
    EXPECT_EQ(MathfHelper::Pow2N(0), 1);
    EXPECT_EQ(MathfHelper::Pow2N(10), 1024);
    EXPECT_EQ(MathfHelper::Pow2N(31), INT_MIN);
    // The shift count wraps at 32, so 32 acts as 0 and -1 acts as 31.
    EXPECT_EQ(MathfHelper::Pow2N(32), 1);
    EXPECT_EQ(MathfHelper::Pow2N(-1), INT_MIN);

    EXPECT_EQ(MathfHelper::Pow(3, 4), 81);
    EXPECT_EQ(MathfHelper::Pow(-2, 3), -8);
    EXPECT_EQ(MathfHelper::Pow(7, 0), 1);
    // An exponent below zero gives 1, the same as exponent 0.
    EXPECT_EQ(MathfHelper::Pow(7, -2), 1);
    EXPECT_EQ(MathfHelper::Pow(2, 31), INT_MIN);
    // Repeated multiplication pushes the only set bit out of the 32 bits and leaves 0, whereas
    // Pow2N(32) gives 1.
    EXPECT_EQ(MathfHelper::Pow(2, 32), 0);
    EXPECT_EQ(MathfHelper::Pow(10, 10), 1410065408); // 10^10 mod 2^32
    EXPECT_EQ(MathfHelper::Pow(-1, INT_MAX), -1);    // large exponents finish quickly
}

TEST(MathfHelperTest, SampleLerpHitsSamplesAndClamps) {
    const std::vector<float> samples{0.0f, 10.0f, 20.0f};
    // Three samples make two segments: 0.75 * 2 = 1.5, halfway between 10 and 20.
    EXPECT_FLOAT_EQ(MathfHelper::Lerp(samples, 0.75f), 15.0f);
    EXPECT_EQ(MathfHelper::Lerp(samples, 1.0f), 20.0f);
    EXPECT_EQ(MathfHelper::Lerp(samples, 3.0f), 20.0f);
    EXPECT_EQ(MathfHelper::Lerp(samples, 0.5f), 10.0f);
    EXPECT_EQ(MathfHelper::Lerp(samples, -1.0f), 0.0f);

    // Interpolation needs at least two samples, so a single one is rejected just like an empty
    // list.
    const std::vector<float> one{5.0f};
    EXPECT_THROW(MathfHelper::Lerp(one, 0.5f), Vexo::IndexOutOfRangeError);
    EXPECT_THROW(MathfHelper::Lerp(std::span<const float>(), 0.5f), Vexo::IndexOutOfRangeError);
}

TEST(MathfHelperTest, IntegerLerpsRoundWhileLongLerpsTruncate) {
    EXPECT_EQ(MathfHelper::Lerp(0, 10, 0.25f), 2); // 2.5 goes to the even 2
    EXPECT_EQ(MathfHelper::Lerp(0, 10, 0.35f), 4); // 3.5 goes to the even 4
    EXPECT_EQ(MathfHelper::Lerp(0, 10, 0.29f), 3);
    // The same inputs give 2.9 in both overloads, but the 64-bit one drops the fraction. It cuts
    // toward zero, so -2.9 becomes -2.
    EXPECT_EQ(MathfHelper::Lerp(std::int64_t{0}, std::int64_t{10}, 0.29f), 2);
    EXPECT_EQ(MathfHelper::Lerp(std::int64_t{0}, std::int64_t{-10}, 0.29f), -2);
    EXPECT_EQ(MathfHelper::Lerp(0, 10, 2.0f), 10);
    EXPECT_EQ(MathfHelper::Lerp(std::int64_t{5}, std::int64_t{10}, -1.0f), 5);

    EXPECT_EQ(MathfHelper::LerpUnClamped(0, 10, 1.5f), 15);
    EXPECT_EQ(MathfHelper::LerpUnClamped(std::int64_t{0}, std::int64_t{10}, -0.29f), -2);
    // 2^40 lies outside the 32-bit range, so this fails if the 64-bit form narrows its values on
    // the way.
    EXPECT_EQ(MathfHelper::LerpUnClamped(std::int64_t{1} << 40, std::int64_t{0}, 0.5f),
              std::int64_t{1} << 39);
    EXPECT_FLOAT_EQ(MathfHelper::LerpWithoutClamp(2.0f, 4.0f, 1.5f), 5.0f);
}

TEST(MathfHelperTest, IntegerLerpAcrossTheWholeRangeDoesNotTrap) {
    // The difference wraps as a 32-bit integer: INT_MAX - INT_MIN is -1.
    EXPECT_EQ(MathfHelper::LerpUnClamped(INT_MIN, INT_MAX, 1.0f), INT_MAX);
    // A fraction of 0 cancels the wrapped difference. In the check above, INT_MIN + -1 wraps round
    // to INT_MAX.
    EXPECT_EQ(MathfHelper::Lerp(INT_MIN, INT_MAX, 0.0f), INT_MIN);
    // Converting NaN to an integer is undefined in C++, so the helper must handle it before the
    // conversion. Here the result is 0.
    EXPECT_EQ(MathfHelper::LerpUnClamped(std::int64_t{0}, std::int64_t{10},
                                         std::numeric_limits<float>::quiet_NaN()),
              0);
}
