#pragma once

#include <cstdint>
#include <string>

namespace Vexo::Helpers {

// A point in time: 100-nanosecond ticks since 0001-01-01 00:00:00 (proleptic Gregorian).
struct DateTime {
    std::int64_t Ticks = 0;

    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              int millisecond = 0);
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
};

// A length of time in 100-nanosecond ticks. Components of a negative span are negative.
struct TimeSpan {
    std::int64_t Ticks = 0;

    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromParts(std::int64_t days, std::int64_t hours, std::int64_t minutes,
                              std::int64_t seconds);
    std::int64_t Days() const;
    int Hours() const;               // 0..23
    int Minutes() const;             // 0..59
    int Seconds() const;             // 0..59
    std::int64_t TotalHours() const; // whole hours
};

// Time stamps and elapsed-time texts, from the engine's UTC clock.
class DateHelper {
public:
    static constexpr const char* TimeStampFormat = "yyyyMMddHHmmss";
    static constexpr std::int64_t SecondToTick = 10000000;
    static constexpr float TickToSecond = 1e-7f;

    static std::int64_t GetCurrentUTCTimeTicks();
    // "yyyyMMddHHmmss": the save stamp.
    static std::string GetTimeStamp();
    // "yyyy_MM_dd_HH_mm_ss", usable in file names.
    static std::string GetPathFormatted();
    // "yyyy-MM-dd HH:mm:ss" of now, or of `time` as it is given.
    static std::string GetFormattedTime();
    static std::string GetFormattedTime(DateTime time);
    // The current UTC ticks as plain decimal digits.
    static std::string GetRealTime();

    // Whole hours (every digit, at least two), minutes and seconds: "00:00:59", "123:04:05",
    // "1234:05:06". Fractions of a second are dropped; a negative span gets a leading "-".
    static std::string GetFormattedTime(TimeSpan ts);
    // The minutes and seconds components as "{0:D2}:{1:D2}": 1 h 5 min 3 s gives "05:03".
    static std::string GetTimeInMinSec(TimeSpan ts);

    // (timeElapsed / processedCount) * (maxCount - processedCount), the division first and
    // truncated. A processedCount of 0 is an ArgumentError; a result beyond the 64-bit
    // range is clamped to it instead of wrapping.
    static std::int64_t CalculateRemainingTime(std::int64_t timeElapsed, std::int32_t processedCount,
                                               std::int32_t maxCount);

    // Formats `time` with the letters yyyy, MM, dd, HH, mm, ss; other characters stay.
    static std::string Format(DateTime time, const char* pattern);
};

} // namespace Vexo::Helpers
