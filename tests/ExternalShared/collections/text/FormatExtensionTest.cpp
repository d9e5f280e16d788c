/*
 * Checks the conversion of numbers to display text: grouped digits, coin amounts, currency and
 * fixed decimals. Integers, floats and ready-made strings go through overloads of the same names,
 * and strings come back unchanged. The grouped and coin forms differ in how they show zero.
 */
#include "ExternalShared/collections/text/FormatExtension.h"

#include <gtest/gtest.h>

using Vexo::Extensions::FormatExtension;

TEST(FormatExtensionTest, GroupedAndCoinTexts) {
    struct Case {
        int value;
        const char* grouped;
        const char* coin;
    };
    // Zero becomes an empty text in the grouped form and "0" in the coin form. The other rows are
    // equal in both.
    const Case cases[] = {{0, "", "0"},
                          {7, "7", "7"},
                          {1234, "1,234", "1,234"},
                          {-1234567, "-1,234,567", "-1,234,567"},
                          {999, "999", "999"}};
    for (const Case& c : cases) {
        EXPECT_EQ(FormatExtension::ToFormattedString(c.value), c.grouped) << c.value;
        EXPECT_EQ(FormatExtension::ToCoinFormattedString(c.value), c.coin) << c.value;
    }
    // Floats are rounded to a whole number first, halfway values to the even one.
    const struct {
        float value;
        const char* grouped;
    } floats[] = {{1234.4f, "1,234"}, {0.0f, ""}, {2.5f, "2"}, {3.5f, "4"},
                  {-2.5f, "-2"},      {0.5f, ""}, {-0.4f, ""}, {1234567.5f, "1,234,568"}};
    // Whether the text is empty is decided after rounding: 0.5 and -0.4 both round to zero and
    // give "".
    for (const auto& c : floats)
        EXPECT_EQ(FormatExtension::ToFormattedString(c.value), c.grouped) << c.value;
    EXPECT_EQ(FormatExtension::ToCoinFormattedString(0.0f), "0");
    EXPECT_EQ(FormatExtension::ToCoinFormattedString(2500.0f), "2,500");
    EXPECT_EQ(FormatExtension::ToFormattedString("as is"), "as is");
    EXPECT_EQ(FormatExtension::ToCoinFormattedString("0"), "0");
}

TEST(FormatExtensionTest, CurrencyAndFixedDecimals) {
    // The literal is split because a hex escape takes in every hex digit that follows, so the 1
    // would otherwise become part of \xA4.
    EXPECT_EQ(FormatExtension::ToCurrencyFormattedString(1234), "\xC2\xA4"
                                                                "1,234.00");
    EXPECT_EQ(FormatExtension::ToCurrencyFormattedString(0.5f), "\xC2\xA4"
                                                                "0.50");
    EXPECT_EQ(FormatExtension::ToCurrencyFormattedString("1 EUR"), "1 EUR");
    // For integers the count is a minimum number of digits, and the minus sign is not included in
    // it. For floats it is the number of decimals.
    EXPECT_EQ(FormatExtension::ToFixedDecimal(7, 3), "007");
    EXPECT_EQ(FormatExtension::ToFixedDecimal(-7, 3), "-007");
    EXPECT_EQ(FormatExtension::ToFixedDecimal(3.14159f, 2), "3.14");
    EXPECT_EQ(FormatExtension::ToFixedDecimal(3.7f, -1), "4"); // a negative count acts as 0
    EXPECT_EQ(FormatExtension::ToFixedDecimal("text", 2), "text");
}
