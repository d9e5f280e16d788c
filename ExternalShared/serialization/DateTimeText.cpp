/*
 * Converts a DateTime to fixed-width text and back without losing a tick. Format lets DateHelper
 * write the date and clock part and adds the sub-second ticks itself. TryParse walks the text with
 * one shared position that Digits, Literal and Time move forward, then checks the calendar and
 * builds the result. The result is written only after the whole text has passed, so a failed parse
 * leaves the caller's value alone.
 */
#include "ExternalShared/serialization/DateTimeText.h"

#include <cstdint>

namespace Vexo::Helpers {

namespace {

constexpr std::int64_t kTicksPerSecond = 10000000;

// Reads exactly `count` digits at `pos`.
bool Digits(std::string_view text, std::size_t& pos, int count, int& value) {
    if (pos + static_cast<std::size_t>(count) > text.size()) return false;
    value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[pos + static_cast<std::size_t>(i)];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    // The position moves only after all digits were read, so a failed call leaves it where it was.
    pos += static_cast<std::size_t>(count);
    return true;
}

bool Literal(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must already be 1 to 12, because it indexes the table directly.
int DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

// " HH:mm:ss" or "THH:mm:ss" already past the separator, with an optional fraction.
bool Time(std::string_view text, std::size_t& pos, int& hour, int& minute, int& second, std::int64_t& fraction) {
    if (!Digits(text, pos, 2, hour) || !Literal(text, pos, ':') || !Digits(text, pos, 2, minute) ||
        !Literal(text, pos, ':') || !Digits(text, pos, 2, second)) {
        return false;
    }
    fraction = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        int count = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // Seven digits reach down to a single tick; an eighth is refused rather than rounded.
            if (++count > 7) return false;
            fraction = fraction * 10 + (text[pos++] - '0');
        }
        if (count == 0) return false;
        // Scales a short fraction up to ticks: ".5" reads as 5 and six more factors of ten make
        // 5000000, half a second.
        for (; count < 7; ++count)
            fraction *= 10;
    }
    return hour < 24 && minute < 60 && second < 60;
}

} // namespace

std::string DateTimeText::Format(DateTime time) {
    std::string text = DateHelper::Format(time, "yyyy-MM-ddTHH:mm:ss");
    std::int64_t fraction = time.Ticks % kTicksPerSecond;
    // The remainder of negative ticks is negative; the shift brings it into 0..9999999, so at most
    // seven digits follow.
    if (fraction < 0) fraction += kTicksPerSecond;
    std::string digits = std::to_string(fraction);
    text += '.';
    // Pads on the left to seven places: 5000 ticks become "0005000".
    text.append(7 - digits.size(), '0');
    text += digits;
    return text;
}

bool DateTimeText::TryParse(std::string_view text, DateTime& result) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::int64_t fraction = 0;
    std::size_t pos = 0;
    // A slash at index 2 selects the month-first form; in the year-first form that place holds a
    // digit.
    if (text.size() >= 10 && text[2] == '/') {
        if (!Digits(text, pos, 2, month) || !Literal(text, pos, '/') || !Digits(text, pos, 2, day) ||
            !Literal(text, pos, '/') || !Digits(text, pos, 4, year)) {
            return false;
        }
        if (pos < text.size() && (!Literal(text, pos, ' ') || !Time(text, pos, hour, minute, second, fraction)))
            return false;
    } else {
        if (!Digits(text, pos, 4, year) || !Literal(text, pos, '-') || !Digits(text, pos, 2, month) ||
            !Literal(text, pos, '-') || !Digits(text, pos, 2, day)) {
            return false;
        }
        if (pos < text.size()) {
            if (text[pos] != 'T' && text[pos] != ' ') return false;
            ++pos;
            if (!Time(text, pos, hour, minute, second, fraction)) return false;
            // The "Z" is accepted only after a time and shifts nothing: the clock values are kept
            // as written.
            if (pos < text.size() && text[pos] == 'Z') ++pos;
        }
    }
    // The month range is tested before DaysInMonth is called, and short-circuiting keeps a bad
    // month away from its table. Leftover characters also fail here.
    if (pos != text.size() || year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    result = DateTime::FromParts(year, month, day, hour, minute, second);
    result.Ticks += fraction;
    return true;
}

} // namespace Vexo::Helpers
