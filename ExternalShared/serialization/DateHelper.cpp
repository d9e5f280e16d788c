/*
 * Converts between tick counts, calendar dates and clock fields, and renders them as text. A tick
 * count starts at 0001-01-01; it is split by floor division into a day number, which the
 * civil-date functions turn into year, month and day, and a time of day, which gives the clock
 * fields. Spans are plain tick differences and are split by truncating division instead. The
 * current time comes from the engine's UTC clock, so the texts made from it are in UTC, not local
 * time.
 */
#include "ExternalShared/serialization/DateHelper.h"

#include "Engine/core/NumberFormat.h"
#include "Engine/platform/Clock.h"
#include "ExternalShared/collections/Errors.h"

#include <cmath>
#include <limits>

namespace Vexo::Helpers {

namespace {

constexpr std::int64_t kTicksPerSecond = DateHelper::SecondToTick;
constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;
// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kDaysToUnixEpoch = 719162;

struct Civil {
    std::int64_t year;
    int month, day;
};

// Floor division, so times before a day boundary stay in the previous day.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    // Division truncates toward zero, so -1 / 400 is 0; a remainder with differing signs takes off
    // one more and gives -1.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Proleptic Gregorian date of a day count since 1970-01-01.
Civil CivilFromDays(std::int64_t z) {
    // Moves day zero to 0000-03-01. With years starting in March, the leap day is the last day of
    // its year and needs no special case. Day 0 becomes 719468, which ends as 1970-01-01.
    z += 719468;
    // The calendar repeats every 400 years, or 146097 days. Day 719468 lies in era 4, at day
    // 135080 of it.
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days passed so far, so that dividing by 365 gives a year from 0 to 399.
    // The last term keeps the era's final day, 146096, in year 399. Day 135080 gives 369.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    // Day of the March-based year, from 0; here 306.
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Five months from March span 153 days, so this linear formula finds the month, with 0 for
    // March and 11 for February. Day 306 gives 10, January, and the next line gives day 1.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the following calendar year: 369 + 1600 + 1 = 1970.
    return {yoe + era * 400 + (m <= 2), m, d};
}

// The inverse of CivilFromDays, with the same March-based years and the same shift; the two must
// change together.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    y -= m <= 2;
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    // Days before the month plus the zero-based day: 1 January gives (153 * 10 + 2) / 5 + 0 = 306.
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

Civil DateOf(const DateTime& t) { return CivilFromDays(FloorDiv(t.Ticks, kTicksPerDay) - kDaysToUnixEpoch); }
// Floor division keeps this from 0 to just under one day even for negative ticks, so the clock
// fields are never negative.
std::int64_t TimeOfDay(const DateTime& t) { return t.Ticks - FloorDiv(t.Ticks, kTicksPerDay) * kTicksPerDay; }

void AppendPadded(std::string& out, std::int64_t value, int width) {
    Engine::NumberFormat::AppendTo(out, value, width == 4 ? "D4" : "D2");
}

DateTime Now() { return DateTime{Engine::Clock::UtcNow()}; }

} // namespace

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                             int millisecond) {
    // The parts are summed without a range check, so hour 24 gives midnight of the next day.
    const std::int64_t days = DaysFromCivil(year, month, day) + kDaysToUnixEpoch;
    return DateTime{days * kTicksPerDay + hour * kTicksPerHour + minute * kTicksPerMinute +
                    second * kTicksPerSecond + millisecond * (kTicksPerSecond / 1000)};
}

int DateTime::Year() const { return static_cast<int>(DateOf(*this).year); }
int DateTime::Month() const { return DateOf(*this).month; }
int DateTime::Day() const { return DateOf(*this).day; }
int DateTime::Hour() const { return static_cast<int>(TimeOfDay(*this) / kTicksPerHour); }
int DateTime::Minute() const { return static_cast<int>(TimeOfDay(*this) / kTicksPerMinute % 60); }
int DateTime::Second() const { return static_cast<int>(TimeOfDay(*this) / kTicksPerSecond % 60); }

TimeSpan TimeSpan::FromSeconds(double seconds) {
    // Rounds to the nearest tick, since a plain cast would drop the fraction.
    return TimeSpan{static_cast<std::int64_t>(std::llround(seconds * static_cast<double>(kTicksPerSecond)))};
}

TimeSpan TimeSpan::FromParts(std::int64_t days, std::int64_t hours, std::int64_t minutes,
                             std::int64_t seconds) {
    return TimeSpan{days * kTicksPerDay + hours * kTicksPerHour + minutes * kTicksPerMinute +
                    seconds * kTicksPerSecond};
}

// The parts of a negative span are zero or negative: -90 seconds has -1 minutes and -30 seconds.
// Hours leaves out whole days while TotalHours includes them, so 25 hours give Days 1, Hours 1 and
// TotalHours 25.
std::int64_t TimeSpan::Days() const { return Ticks / kTicksPerDay; }
int TimeSpan::Hours() const { return static_cast<int>(Ticks / kTicksPerHour % 24); }
int TimeSpan::Minutes() const { return static_cast<int>(Ticks / kTicksPerMinute % 60); }
int TimeSpan::Seconds() const { return static_cast<int>(Ticks / kTicksPerSecond % 60); }
std::int64_t TimeSpan::TotalHours() const { return Ticks / kTicksPerHour; }

std::int64_t DateHelper::GetCurrentUTCTimeTicks() { return Engine::Clock::UtcNow(); }

// Scans the pattern left to right and replaces the fields it knows. Matching is case-sensitive:
// "MM" is the month, "mm" the minute. The pattern must be a null-terminated string.
std::string DateHelper::Format(DateTime time, const char* pattern) {
    const Civil date = DateOf(time);
    std::string out;
    for (const char* p = pattern; *p != '\0';) {
        const std::string_view rest(p);
        if (rest.starts_with("yyyy")) {
            AppendPadded(out, date.year, 4);
            p += 4;
            continue;
        }
        // -1 marks "no field here". Zero cannot, because it is a real hour, minute or second.
        std::int64_t value = -1;
        if (rest.starts_with("MM"))
            value = date.month;
        else if (rest.starts_with("dd"))
            value = date.day;
        else if (rest.starts_with("HH"))
            value = time.Hour();
        else if (rest.starts_with("mm"))
            value = time.Minute();
        else if (rest.starts_with("ss"))
            value = time.Second();
        if (value >= 0) {
            AppendPadded(out, value, 2);
            p += 2;
        } else {
            // Separators and incomplete fields, such as a single "M", are copied as they are.
            out.push_back(*p++);
        }
    }
    return out;
}

std::string DateHelper::GetTimeStamp() { return Format(Now(), TimeStampFormat); }
// Uses only digits and underscores, so the result can be part of a file name.
std::string DateHelper::GetPathFormatted() { return Format(Now(), "yyyy_MM_dd_HH_mm_ss"); }
std::string DateHelper::GetFormattedTime() { return GetFormattedTime(Now()); }
std::string DateHelper::GetFormattedTime(DateTime time) { return Format(time, "yyyy-MM-dd HH:mm:ss"); }
std::string DateHelper::GetRealTime() { return Engine::NumberFormat::ToString(GetCurrentUTCTimeTicks()); }

// Hours, minutes and seconds with a leading minus for negative spans: -90 seconds gives
// "-00:01:30". Days are counted into the hours, so 25 hours give "25:00:00".
std::string DateHelper::GetFormattedTime(TimeSpan ts) {
    std::string out;
    out.reserve(12);
    // The magnitude in unsigned arithmetic, so the most negative span does not overflow.
    const bool negative = ts.Ticks < 0;
    const std::uint64_t ticks =
        negative ? 0 - static_cast<std::uint64_t>(ts.Ticks) : static_cast<std::uint64_t>(ts.Ticks);
    const std::uint64_t hours = ticks / kTicksPerHour;
    const unsigned minutes = static_cast<unsigned>(ticks / kTicksPerMinute % 60);
    const unsigned seconds = static_cast<unsigned>(ticks / kTicksPerSecond % 60);
    if (negative) out.push_back('-');
    // Every hour digit, so 1000 hours and more are not folded into a wrong leading character.
    Engine::NumberFormat::AppendTo(out, hours, "D2");
    out.push_back(':');
    out.push_back(static_cast<char>('0' + minutes / 10));
    out.push_back(static_cast<char>('0' + minutes % 10));
    out.push_back(':');
    out.push_back(static_cast<char>('0' + seconds / 10));
    out.push_back(static_cast<char>('0' + seconds % 10));
    return out;
}

// Shows only the minutes within the hour: 1 hour, 2 minutes and 5 seconds give "02:05".
std::string DateHelper::GetTimeInMinSec(TimeSpan ts) {
    std::string out = Engine::NumberFormat::Format(ts.Minutes(), "D2");
    out.push_back(':');
    Engine::NumberFormat::AppendTo(out, ts.Seconds(), "D2");
    return out;
}

// Average time per processed item times the items left: 1000 elapsed for 4 of 10 gives 250 * 6 =
// 1500. The average is truncated before multiplying, so 1001 gives 1500 too. The result has the
// unit of timeElapsed.
std::int64_t DateHelper::CalculateRemainingTime(std::int64_t timeElapsed, std::int32_t processedCount,
                                                std::int32_t maxCount) {
    if (processedCount == 0) {
        throw Vexo::ArgumentError("processedCount must not be 0", "processedCount");
    }
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    // The quotient in 128 bits: the most negative elapsed time divided by -1 does not fit 64.
    const __int128 q = static_cast<__int128>(timeElapsed) / processedCount;
    // Negative when more than maxCount were processed, which also turns the result negative for a
    // large enough positive elapsed time.
    const __int128 r = static_cast<__int128>(maxCount) - processedCount;
    const __int128 product = q * r;
    // The product fits 128 bits but not always 64, so it is clamped to the nearest limit instead
    // of wrapping.
    if (product > kMax) return kMax;
    if (product < kMin) return kMin;
    return static_cast<std::int64_t>(product);
}

} // namespace Vexo::Helpers
