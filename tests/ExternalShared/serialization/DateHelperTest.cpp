/*
 * Checks how DateHelper turns tick counts, dates and spans into text, and how it estimates
 * remaining time. The current-time checks run on a manual clock that the fixture installs as the
 * engine clock, so "now" is one fixed instant. The other tests pass their values in directly and
 * need no clock; several loop over a table of inputs and expected results.
 */
#include "ExternalShared/serialization/DateHelper.h"

#include "Engine/platform/Clock.h"
#include "ExternalShared/collections/Errors.h"

#include <gtest/gtest.h>

#include <limits>

using Vexo::Helpers::DateHelper;
using Vexo::Helpers::DateTime;
using Vexo::Helpers::TimeSpan;

namespace {

// Engine::Clock is given the address of clock_, so TearDown has to reset it before the fixture,
// and clock_ with it, is destroyed.
class DateHelperClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The 999 milliseconds expose rounding: a stamp that rounded would end in 10 instead of
        // 09.
        clock_.Set(DateTime::FromParts(2024, 3, 5, 7, 8, 9, 999).Ticks);
        Engine::Clock::SetForTests(&clock_);
    }
    void TearDown() override { Engine::Clock::ResetForTests(); }

    Engine::ManualClock clock_;
};

TEST_F(DateHelperClockTest, StampsDropTheFractionOfASecond) {
    // The tick count keeps the fraction: a tick is 100 ns, so 999 ms are the trailing 9990000.
    // GetRealTime gives the same number as text.
    EXPECT_EQ(DateHelper::GetCurrentUTCTimeTicks(), 638452192899990000);
    EXPECT_EQ(DateHelper::GetTimeStamp(), "20240305070809");
    EXPECT_EQ(DateHelper::GetPathFormatted(), "2024_03_05_07_08_09");
    EXPECT_EQ(DateHelper::GetFormattedTime(), "2024-03-05 07:08:09");
    EXPECT_EQ(DateHelper::GetRealTime(), "638452192899990000");
}

TEST(DateHelperTest, CalendarDatesFormatAsGiven) {
    const std::pair<DateTime, const char*> cases[] = {
        {DateTime{0}, "0001-01-01 00:00:00"},
        {DateTime{Engine::Clock::kUnixEpochTicks}, "1970-01-01 00:00:00"},
        {DateTime{638448479990000000}, "2024-02-29 23:59:59"},    // leap day
        {DateTime::FromParts(2100, 3, 1), "2100-03-01 00:00:00"}, // 2100 is not a leap year
        {DateTime::FromParts(9999, 12, 31, 23, 59, 59, 999), "9999-12-31 23:59:59"},
    };
    for (const auto& [time, text] : cases) {
        EXPECT_EQ(DateHelper::GetFormattedTime(time), text);
    }
    EXPECT_EQ(DateTime::FromParts(2024, 2, 29, 23, 59, 59).Ticks, 638448479990000000);
    // The year is padded to four digits, and characters that are no date field, such as the
    // slashes and the x, are copied through.
    EXPECT_EQ(DateHelper::Format(DateTime::FromParts(5, 6, 7), "yyyy/MM/dd x"), "0005/06/07 x");
}

TEST(DateHelperTest, ElapsedTimePrintsEveryHourDigit) {
    // Days fold into the hours, so 1 day and 2 hours print as 26. Fractions are cut, not rounded:
    // 59.9 seconds give 59.
    const std::pair<TimeSpan, const char*> cases[] = {
        {TimeSpan{0}, "00:00:00"},
        {TimeSpan::FromSeconds(59.9), "00:00:59"},
        {TimeSpan::FromParts(1, 2, 3, 4), "26:03:04"},
        {TimeSpan::FromParts(0, 99, 59, 59), "99:59:59"},
        {TimeSpan::FromParts(0, 100, 0, 0), "100:00:00"},
        {TimeSpan::FromParts(0, 123, 4, 5), "123:04:05"},
        {TimeSpan::FromParts(0, 1234, 5, 6), "1234:05:06"},
        {TimeSpan{-DateHelper::SecondToTick}, "-00:00:01"},
    };
    for (const auto& [span, text] : cases) {
        EXPECT_EQ(DateHelper::GetFormattedTime(span), text);
    }
    // The most negative span neither overflows nor crashes.
    EXPECT_EQ(DateHelper::GetFormattedTime(TimeSpan{std::numeric_limits<std::int64_t>::min()}).front(), '-');
}

TEST(DateHelperTest, MinutesAndSecondsUseTheComponents) {
    // Whole hours are dropped rather than turned into minutes: 2 h 0 min 7 s gives 00:07, not
    // 120:07.
    EXPECT_EQ(DateHelper::GetTimeInMinSec(TimeSpan::FromParts(0, 2, 0, 7)), "00:07");
    EXPECT_EQ(DateHelper::GetTimeInMinSec(TimeSpan::FromParts(0, 1, 5, 3)), "05:03");
    EXPECT_EQ(DateHelper::GetTimeInMinSec(TimeSpan::FromParts(0, 0, 59, 59)), "59:59");
}

TEST(DateHelperTest, RemainingTime) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();
    struct Case {
        std::int64_t elapsed;
        std::int32_t processed, max;
        std::int64_t expected;
    };
    // The result is elapsed / processed * (max - processed). In the first row 1000 / 3 is 333,
    // times 7 is 2331; multiplying first would give 2333. More processed than max gives a negative
    // result.
    const Case cases[] = {
        {1000, 3, 10, 2331}, // the division truncates before the product
        {10, 4, 4, 0},
        {10, 4, 2, -4},
        {kMax, 1, kMax32, kMax}, // the product saturates instead of wrapping
        {kMin, 1, kMax32, kMin},
        {kMin, -1, 0, kMax},              // the quotient alone exceeds the range
        {10, -1, kMax32, -21474836480LL}, // the count difference does not wrap at 32 bits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateHelper::CalculateRemainingTime(c.elapsed, c.processed, c.max), c.expected)
            << c.elapsed << " " << c.processed << " " << c.max;
    }
    // Nothing processed means there is no rate to divide by, so zero is an argument error.
    EXPECT_THROW(DateHelper::CalculateRemainingTime(10, 0, 5), Vexo::ArgumentError);
}

} // namespace
