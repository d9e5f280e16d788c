/*
 * Checks fast integer-to-text and text-to-integer conversion, digit counting, bit helpers,
 * wrapping increments and the random choice of a set bit, along with the 64-bit counterparts of
 * the bit functions. Several of these helpers trade checks for speed, so the tests record what
 * comes out for odd input as well as for normal values. Shared results are recognised by comparing
 * addresses, not just text. The random tests script the drawn number, which makes the chosen bit
 * predictable.
 */
#include "ExternalShared/collections/text/IntExtension.h"
#include "Engine/core/Random.h"
#include "ExternalShared/collections/Errors.h"
#include "ExternalShared/collections/text/LongExtension.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using Vexo::Extensions::IntExtension;
using Vexo::Extensions::LongExtension;
using Vexo::Extensions::NumberText;

TEST(IntExtensionTest, CachedTextsAreSharedOnlyForZeroToNineHundredNinetyNine) {
    struct Case {
        int number;
        const char* text;
        bool shared;
    };
    const Case cases[] = {{0, "0", true},
                          {7, "7", true},
                          {999, "999", true},
                          {1000, "1000", false},
                          {-1, "-1", false},
                          {123456, "123456", false},
                          {INT_MAX, "2147483647", false},
                          {INT_MIN, "-2147483648", false}};
    for (const Case& c : cases) {
        const NumberText first = IntExtension::ToStringFast(c.number);
        // Both results are alive at the same time, so two separately stored texts cannot have the
        // same address. Equal addresses therefore prove sharing.
        const NumberText second = IntExtension::ToStringFast(c.number);
        EXPECT_EQ(first.View(), c.text);
        EXPECT_EQ(first.IsShared(), c.shared) << c.number;
        EXPECT_EQ(first.data() == second.data(), c.shared) << c.number;
    }
    // The cache is indexed by the number itself.
    EXPECT_EQ(IntExtension::ToStringFast(42).data(), IntExtension::IntCache()[42].data());
}

TEST(IntExtensionTest, ToStringFastWithFormatIsTheCachedCompositeFormat) {
    const std::string& a = IntExtension::ToStringFast(5, "{0:D3} pts");
    EXPECT_EQ(a, "005 pts");
    // The same number and format must return the very same stored string, so the second call
    // formats nothing new.
    EXPECT_EQ(&IntExtension::ToStringFast(5, "{0:D3} pts"), &a);
}

TEST(IntExtensionTest, ToInt32ParsesWithoutChecks) {
    struct Case {
        const char* text;
        int expected;
    };
    // A character adds its code minus that of '0' to ten times the value so far, with no check
    // that it is a digit. "1a" gives 10 + 49 = 59, "+1" gives -50 + 1 = -49, and " 1" gives -160 +
    // 1 = -159. Values that are too large wrap, as 2147483648 does to INT_MIN.
    const Case cases[] = {{"", 0},
                          {"-", 0},
                          {"-42", -42},
                          {"1a", 59},
                          {"+1", -49},
                          {"2147483648", INT_MIN},
                          {"2147483647", INT_MAX},
                          {"-2147483648", INT_MIN},
                          {"007", 7},
                          {" 1", -159}};
    for (const Case& c : cases)
        EXPECT_EQ(IntExtension::ToInt32(c.text), c.expected) << '"' << c.text << '"';
    // The second argument is the start index, so the "x" is skipped.
    EXPECT_EQ(IntExtension::ToInt32Impl("x12", 1), 12);
}

TEST(IntExtensionTest, DigitCountsAtEveryBoundary) {
    // Holds the smallest number with the current digit count, so power - 1 is the largest with one
    // digit fewer. Testing both covers the two sides of each boundary.
    int power = 1;
    for (int digits = 1; digits <= 10; ++digits) {
        EXPECT_EQ(IntExtension::GetLengthPositive(power), digits) << power;
        EXPECT_EQ(IntExtension::GetLength(power), digits) << power;
        EXPECT_EQ(IntExtension::GetLength(-power), digits + 1) << -power;
        if (digits > 1) {
            EXPECT_EQ(IntExtension::GetLengthPositive(power - 1), digits - 1) << power - 1;
            EXPECT_EQ(IntExtension::GetLength(-(power - 1)), digits) << -(power - 1);
        }
        // The tenth pass works on 1000000000. One more multiplication would overflow an int.
        if (digits < 10) power *= 10;
    }
    EXPECT_EQ(IntExtension::GetLength(0), 1);
    EXPECT_EQ(IntExtension::GetLength(-7), 2);
    EXPECT_EQ(IntExtension::GetLength(INT_MAX), 10);
    // Ten digits plus the sign. GetLength counts the minus, while GetLengthPositive expects a
    // number without one and gives 1 for -5 below.
    EXPECT_EQ(IntExtension::GetLength(INT_MIN), 11);
    EXPECT_EQ(IntExtension::GetLengthPositive(100000000), 9);
    EXPECT_EQ(IntExtension::GetLengthPositive(INT_MAX), 10);
    EXPECT_EQ(IntExtension::GetLengthPositive(-5), 1);
}

TEST(IntExtensionTest, FillWritesDigitsInPlaceAndChecksRoom) {
    struct Case {
        int number;
        int index;
        const char* text;
    };
    const Case cases[] = {
        {-305, 2, "-305"}, {0, 0, "0"}, {INT_MAX, 1, "2147483647"}, {INT_MIN, 0, "-2147483648"}};
    for (const Case& c : cases) {
        std::vector<char> table(16, '.');
        const int end = IntExtension::Fill(c.number, table, c.index);
        const std::string text(c.text);
        // Fill returns the index just after the last character, so a caller can go on writing from
        // there. The dot checked at that index shows that nothing was written beyond it.
        EXPECT_EQ(end, c.index + static_cast<int>(text.size()));
        EXPECT_EQ(std::string(table.data() + c.index, text.size()), text);
        EXPECT_EQ(table[static_cast<std::size_t>(end)], '.');
    }
    std::vector<char> small(3, '.');
    // Four digits cannot fit in three places, and in the next call 12 at index 2 would need index
    // 3. The room has to be checked before the first write for the table to stay untouched.
    EXPECT_THROW(IntExtension::Fill(1234, small, 0), Vexo::IndexOutOfRangeError);
    EXPECT_THROW(IntExtension::Fill(12, small, 2), Vexo::IndexOutOfRangeError);
    EXPECT_EQ(std::string(small.data(), 3), "..."); // nothing written on failure
}

TEST(IntExtensionTest, BitAndFlagHelpers) {
    EXPECT_TRUE(IntExtension::HasBit(0b10, 33)); // bit 33 is bit 1
    // Bit 31 is the sign bit, so setting it alone gives INT_MIN.
    EXPECT_EQ(IntExtension::AddBit(0, 31), INT_MIN);
    EXPECT_EQ(IntExtension::AddBit(0b1, 3), 0b1001);
    EXPECT_EQ(IntExtension::RemoveBit(0b1011, 1), 0b1001);
    EXPECT_EQ(IntExtension::RemoveBit(0b1011, 2), 0b1011);
    // One common bit is enough: 0110 and 1100 share 0100. The flag does not have to be fully
    // contained.
    EXPECT_TRUE(IntExtension::HasFlag(0b0110, 0b1100));
    EXPECT_FALSE(IntExtension::HasFlag(0b0110, 0b1001));
    EXPECT_EQ(IntExtension::AddFlag(0b0110, 0b1001), 0b1111);
    EXPECT_EQ(IntExtension::RemoveFlag(0b0111, 0b0101), 0b0010);

    // The 64-bit form wraps positions at 64, so 33 is a real position here and 65 acts as 1.
    EXPECT_FALSE(LongExtension::HasBit(0b10, 33));
    EXPECT_TRUE(LongExtension::HasBit(std::int64_t{1} << 33, 33));
    EXPECT_TRUE(LongExtension::HasBit(std::int64_t{1} << 1, 65));
    EXPECT_EQ(LongExtension::AddBit(0, 63), INT64_MIN);
    EXPECT_EQ(LongExtension::RemoveBit(-1, 0), -2);
}

TEST(IntExtensionTest, ToIntArrayWidensInOrder) {
    // 65535 has its top bit set, so reading it as signed would turn it into -1.
    const std::vector<std::uint16_t> values{0, 65535, 7};
    EXPECT_EQ(IntExtension::ToIntArray(values), (std::vector<int>{0, 65535, 7}));
}

TEST(IntExtensionTest, IncrementCeilWrapsAndRejectsAWrapThatNeverEnds) {
    EXPECT_EQ(IntExtension::IncrementCeil(3, 10), 4);
    EXPECT_EQ(IntExtension::IncrementCeil(9, 10), 0);
    // The arguments are value, limit, step and the value to wrap to. Each wrap subtracts the limit
    // minus that last value, here 10 - 2 = 8, so 95 in the next check goes down by 11 * 8 = 88 to
    // 7.
    EXPECT_EQ(IntExtension::IncrementCeil(3, 10, 12, 2), 7);  // 15 wraps once to 7
    EXPECT_EQ(IntExtension::IncrementCeil(0, 10, 95, 2), 7);  // 95 wraps eleven times
    EXPECT_EQ(IntExtension::IncrementCeil(0, 3, INT_MAX), 1); // many wraps, done at once
    EXPECT_EQ(IntExtension::IncrementCeil(3, 10, 1, 20), 4);  // no wrap needed, no error
    // Wrapping to the limit itself or above never brings the value below the limit, so this is an
    // error. It is raised only when a wrap is needed, which is why the call before it passes with
    // 20.
    EXPECT_THROW(IntExtension::IncrementCeil(9, 10, 1, 10), Vexo::ArgumentError);
    EXPECT_THROW(IntExtension::IncrementCeil(9, 10, 1, 12), Vexo::ArgumentError);
}

class RandomBitTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Random::SetSource(&source_); }
    void TearDown() override { Engine::Random::ResetForTests(); }
    Engine::ScriptedRandomSource source_;
};

TEST_F(RandomBitTest, PicksTheSetBitTheTargetCountsTo) {
    struct Case {
        int bits;
        int target;
        int expected;
    };
    // The drawn target counts through the set bits from the lowest, starting over after the last,
    // and 0 picks the first one just as 1 does. For 0b101 the targets 1, 2, 3 and 4 give bits 0,
    // 2, 0 and 2.
    const Case cases[] = {
        {8, 0, 3},     {8, 17, 3},       {8, 31, 3}, // a lone bit always comes out
        {0b101, 0, 0}, {0b101, 1, 0},    {0b101, 2, 2},  {0b101, 3, 0},
        {0b101, 4, 2}, {INT_MIN, 5, 31}, {0b1110, 3, 3}, {-1, 31, 30},
    };
    for (const Case& c : cases) {
        source_.PushRange(c.target, 0, 32);
        EXPECT_EQ(IntExtension::RandomBit(c.bits), c.expected) << c.bits << " target " << c.target;
    }
    // Without a set bit the answer is -1, and no draw is queued for this call.
    EXPECT_EQ(IntExtension::RandomBit(0), -1);
    EXPECT_EQ(source_.Pending(), 0u);
}

TEST_F(RandomBitTest, LongFormUsesSixtyFourPositions) {
    // Bits 0 and 40 are set. Target 2 selects the second, which lies beyond the reach of a 32-bit
    // mask.
    const std::int64_t bits = (std::int64_t{1} << 40) | 1;
    source_.PushRange(2, 0, 64);
    EXPECT_EQ(LongExtension::RandomBit(bits), 40);
    source_.PushRange(63, 0, 64);
    EXPECT_EQ(LongExtension::RandomBit(INT64_MIN), 63);
    source_.PushRange(63, 0, 64);
    EXPECT_EQ(LongExtension::RandomBit(-1), 62);
    EXPECT_EQ(LongExtension::RandomBit(0), -1);
}
