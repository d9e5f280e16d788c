/*
 * Turns numbers into text under a format that is either a letter with an optional precision or a
 * custom digit pattern. The format is parsed first; the value then becomes either a Decimal
 * (significant digits with an exponent) or a Fixed (integer digits followed by decimals), and a
 * layout function appends that to the output string. General and scientific layouts read a
 * Decimal, the F, N and C layouts read a Fixed, and custom patterns round a Decimal into a Fixed.
 * Digit generation is left to std::to_chars, while later rounding works on the digit characters.
 * Work buffers have a fixed size, so the precision limit has to be enforced before they are
 * filled.
 */
#include "Engine/core/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

namespace Engine {

namespace {

// Precision and decimal counts above this are refused; it bounds every buffer below.
constexpr int kMaxPrecision = 99;
// Largest fixed text: 309 integer digits of a double, the point and kMaxPrecision decimals.
constexpr int kFixedCapacity = 512;
// "E99" needs one digit before the point and 99 after it, 100 in all; a 64-bit integer needs at
// most 20.
constexpr int kDigitCapacity = kMaxPrecision + 2;

constexpr std::string_view kCurrencySign = "\xC2\xA4"; // the generic currency sign

[[noreturn]] void ThrowBadFormat(std::string_view format, const char* why) {
    std::string message = "invalid number format \"";
    message.append(format);
    message.append("\": ");
    message.append(why);
    throw std::invalid_argument(message);
}

// A standard format is one letter and an optional precision; everything else is a
// custom pattern.
struct FormatCode {
    // An empty format keeps these defaults and so means plain "G". Custom patterns keep the 'G' as
    // well, so a test on the letter alone cannot mistake a pattern for "D".
    char letter = 'G';
    int precision = -1; // -1: none given
    bool custom = false;
};

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "N2" gives letter N with precision 2. "0.00" is custom because it does not start with a letter,
// and "F2x" because something other than a digit follows the letter. A lone unknown letter such as
// "Q" throws.
FormatCode ParseFormatCode(std::string_view format) {
    FormatCode code;
    if (format.empty()) return code;
    if (!IsAsciiLetter(format[0])) {
        code.custom = true;
        return code;
    }
    for (std::size_t i = 1; i < format.size(); ++i) {
        if (!IsDigit(format[i])) {
            code.custom = true;
            return code;
        }
    }
    code.letter = format[0];
    if (format.size() > 1) {
        // At most two digits remain after this check, so the loop below yields 0 to 99 and cannot
        // overflow.
        if (format.size() > 3) ThrowBadFormat(format, "precision above 99");
        code.precision = 0;
        for (std::size_t i = 1; i < format.size(); ++i) code.precision = code.precision * 10 + (format[i] - '0');
    }
    switch (code.letter) {
    case 'G': case 'g': case 'R': case 'r': case 'F': case 'f': case 'N': case 'n':
    case 'C': case 'c': case 'E': case 'e': case 'D': case 'd':
        return code;
    default:
        ThrowBadFormat(format, "unknown format letter");
    }
}

// An explicit 0 is kept: "F0" shows no decimals, while "F" takes the fallback.
int PrecisionOr(const FormatCode& code, int fallback) { return code.precision < 0 ? fallback : code.precision; }

// A finite value as significant digits: value = d0.d1d2... x 10^exponent. Zero is the one
// digit "0" with exponent 0.
struct Decimal {
    bool negative = false;
    // Not initialised; one of the fill functions must run before the digits are read. A nonzero
    // value has a nonzero first digit, which is what lets IsZero look at that digit alone.
    char digits[kDigitCapacity];
    int count = 0;
    int exponent = 0;

    bool IsZero() const { return digits[0] == '0'; }
    // Leaves the sign untouched, so a negative zero stays negative and the layouts decide whether
    // to show it.
    void SetZero() {
        digits[0] = '0';
        count = 1;
        exponent = 0;
    }
    // The exponent belongs to the first digit, so dropping trailing zeros does not change the
    // value: 1200 is "1200" or "12", both with exponent 3.
    void StripTrailingZeros() {
        while (count > 1 && digits[count - 1] == '0') --count;
    }
    // Keeps `keep` significant digits, rounding half away from zero on the digit text.
    void RoundTo(int keep) {
        if (IsZero() || keep >= count) return;
        // The value is then below a tenth of the last kept place and cannot round up. With keep
        // equal to 0 it still can: 0.6 to no decimals has exponent -1, its first digit 6 rounds
        // up, and the result is "1" with exponent 0.
        if (keep < 0) {
            SetZero();
            return;
        }
        const bool up = digits[keep] >= '5';
        count = keep;
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[i] == '9') --i;
            // The kept digits were all nines (or none were kept), so the carry makes a new leading
            // digit: 9.96 to two digits becomes "1" with exponent 1, which is 10.
            if (i < 0) {
                digits[0] = '1';
                count = 1;
                ++exponent;
            } else {
                ++digits[i];
                // The nines behind the raised digit became zeros and are dropped, since the
                // layouts supply 0 for places past count. 1996 to three digits becomes "2" with
                // exponent 3.
                count = i + 1;
            }
        }
        if (count == 0) SetZero();
    }
};

// Reads std::to_chars scientific output ("-d.ddde+XX").
void ParseScientific(const char* first, const char* last, Decimal& out) {
    out.negative = false;
    out.count = 0;
    if (*first == '-') {
        out.negative = true;
        ++first;
    }
    // Only the digits are stored; the point is implied after the first. "-1.25e+03" becomes
    // negative, "125", exponent 3.
    for (; first != last && *first != 'e'; ++first) {
        if (*first != '.') out.digits[out.count++] = *first;
    }
    int exponent = 0;
    bool negativeExponent = false;
    if (first != last) {
        ++first; // 'e'
        negativeExponent = *first == '-';
        ++first;
        for (; first != last; ++first) exponent = exponent * 10 + (*first - '0');
    }
    out.exponent = negativeExponent ? -exponent : exponent;
    // Collapses a zero such as "0.000e+00" to the single digit the struct promises, and keeps the
    // sign of a negative zero.
    if (out.digits[0] == '0') {
        const bool negative = out.negative;
        out.SetZero();
        out.negative = negative;
    }
}

// Takes precision as a count of significant digits, at least 1, whereas to_chars counts the digits
// after the point, hence the - 1. The 16 spare characters hold the sign, the point and the
// exponent.
void DecimalFromDouble(double value, int precision, Decimal& out) {
    char buffer[kDigitCapacity + 16];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, precision - 1);
    ParseScientific(buffer, result.ptr, out);
}

// Without a precision, to_chars writes the fewest digits that read back as the same T. The type
// therefore matters: 0.1f gives "1" with exponent -1, but widened to double it gives
// 0.10000000149011612.
template <class T>
void DecimalShortest(T value, Decimal& out) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    ParseScientific(buffer, result.ptr, out);
}

// The digits go straight into out: 1200 becomes "1200" with exponent 3, and 0 becomes "0" with
// exponent 0.
void DecimalFromInteger(bool negative, std::uint64_t magnitude, Decimal& out) {
    const auto result = std::to_chars(out.digits, out.digits + kDigitCapacity, magnitude);
    out.count = static_cast<int>(result.ptr - out.digits);
    out.exponent = out.count - 1;
    out.negative = negative;
}

// minDigits pads but never cuts: exponent 5 gives "E+05" for 2 and "E+005" for 3, while 308 keeps
// its three digits.
void AppendExponent(std::string& out, int exponent, char letter, int minDigits) {
    out.push_back(letter);
    out.push_back(exponent < 0 ? '-' : '+');
    char buffer[8];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, exponent < 0 ? -exponent : exponent);
    for (int written = static_cast<int>(result.ptr - buffer); written < minDigits; ++written) out.push_back('0');
    out.append(buffer, result.ptr);
}

char ExponentLetter(char formatLetter) { return (formatLetter >= 'a' && formatLetter <= 'z') ? 'e' : 'E'; }

// General layout: scientific when the exponent is below -4 or not below `precision`,
// otherwise plain; no trailing zeros either way.
void AppendGeneral(std::string& out, Decimal& d, int precision, char exponentLetter) {
    d.StripTrailingZeros();
    if (d.negative) out.push_back('-');
    // With precision 7, 1234567 has exponent 6 and prints plainly, while 12345678 has exponent 7
    // and, already rounded to seven digits, prints as 1.234568E+07.
    if (d.exponent >= precision || d.exponent < -4) {
        out.push_back(d.digits[0]);
        if (d.count > 1) {
            out.push_back('.');
            out.append(d.digits + 1, static_cast<std::size_t>(d.count - 1));
        }
        AppendExponent(out, d.exponent, exponentLetter, 2);
        return;
    }
    if (d.exponent < 0) {
        out.append("0.");
        // 0.00012 has exponent -4, so three zeros go between the point and "12".
        out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        out.append(d.digits, static_cast<std::size_t>(d.count));
        return;
    }
    const int integerDigits = d.exponent + 1;
    // The digits end before the units place, so zeros fill the gap: "12" with exponent 3 prints as
    // 1200.
    if (d.count <= integerDigits) {
        out.append(d.digits, static_cast<std::size_t>(d.count));
        out.append(static_cast<std::size_t>(integerDigits - d.count), '0');
        return;
    }
    out.append(d.digits, static_cast<std::size_t>(integerDigits));
    out.push_back('.');
    out.append(d.digits + integerDigits, static_cast<std::size_t>(d.count - integerDigits));
}

// Scientific layout with exactly `decimals` digits after the point and a three-digit exponent.
void AppendScientific(std::string& out, const Decimal& d, int decimals, char exponentLetter) {
    if (d.negative) out.push_back('-');
    out.push_back(d.digits[0]);
    if (decimals > 0) {
        out.push_back('.');
        // Digits the value does not hold are zeros: the integer 1200 under "E" gives
        // 1.200000E+003.
        for (int i = 1; i <= decimals; ++i) out.push_back(i < d.count ? d.digits[i] : '0');
    }
    AppendExponent(out, d.IsZero() ? 0 : d.exponent, exponentLetter, 3);
}

// A value as integer digits and exactly `fracCount` decimals.
struct Fixed {
    bool negative = false;
    // Integer digits and decimals lie back to back without the point, and intCount marks the
    // border: 12.50 is "1250" with both counts 2.
    char buffer[kFixedCapacity];
    int intCount = 0;
    int fracCount = 0;

    std::string_view Int() const { return {buffer, static_cast<std::size_t>(intCount)}; }
    std::string_view Frac() const { return {buffer + intCount, static_cast<std::size_t>(fracCount)}; }
    bool IsZero() const {
        for (int i = 0; i < intCount + fracCount; ++i)
            if (buffer[i] != '0') return false;
        return true;
    }
};

// Rounds from the exact binary value in a single step, without going through Decimal. The sign
// survives rounding to zero, so -0.001 under "F2" prints as -0.00.
void FixedFromDouble(double value, int decimals, Fixed& out) {
    char text[kFixedCapacity + 8];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    const char* p = text;
    out.negative = *p == '-';
    if (out.negative) ++p;
    out.intCount = 0;
    for (; p != result.ptr && *p != '.'; ++p) out.buffer[out.intCount++] = *p;
    int at = out.intCount;
    // Steps over the point, which is absent when decimals is 0.
    if (p != result.ptr) ++p;
    for (; p != result.ptr; ++p) out.buffer[at++] = *p;
    out.fracCount = at - out.intCount;
}

void FixedFromInteger(bool negative, std::uint64_t magnitude, int decimals, Fixed& out) {
    const auto result = std::to_chars(out.buffer, out.buffer + kFixedCapacity, magnitude);
    out.negative = negative;
    out.intCount = static_cast<int>(result.ptr - out.buffer);
    out.fracCount = decimals;
    for (int i = 0; i < decimals; ++i) out.buffer[out.intCount + i] = '0';
}

// Rounds the digits at `decimals` places (half away from zero) and lays them out fixed.
void FixedFromDecimal(Decimal& d, int decimals, Fixed& out) {
    // exponent + 1 digits stand before the point, so that many plus the decimals are kept.
    // Rounding may raise the exponent, so the code below must read it afterwards: 9.996 to two
    // decimals becomes "1" with exponent 1 and is laid out as 10.00.
    d.RoundTo(d.exponent + 1 + decimals);
    out.negative = d.negative;
    int at = 0;
    if (d.IsZero() || d.exponent < 0) {
        out.buffer[at++] = '0';
    } else {
        for (int i = 0; i <= d.exponent; ++i) out.buffer[at++] = i < d.count ? d.digits[i] : '0';
    }
    out.intCount = at;
    for (int j = 0; j < decimals; ++j) {
        // The index is negative for zeros between the point and the first digit. For 0.05 the
        // exponent is -2, so the first decimal has index -1 and prints 0, and the second has index
        // 0 and prints 5.
        const int index = d.exponent + 1 + j;
        out.buffer[at++] = (!d.IsZero() && index >= 0 && index < d.count) ? d.digits[index] : '0';
    }
    out.fracCount = decimals;
}

void AppendGroupedInt(std::string& out, std::string_view digits) {
    const std::size_t length = digits.size();
    for (std::size_t i = 0; i < length; ++i) {
        out.push_back(digits[i]);
        // A comma goes in when the number of digits still to come is a multiple of three: in
        // 1234567 that is after the 1 (six left) and after the 4 (three left).
        const std::size_t left = length - 1 - i;
        if (left > 0 && left % 3 == 0) out.push_back(',');
    }
}

void AppendFraction(std::string& out, const Fixed& f) {
    if (f.fracCount == 0) return;
    out.push_back('.');
    out.append(f.Frac());
}

void AppendStandardFixed(std::string& out, const Fixed& f, char letter) {
    switch (letter) {
    case 'F': case 'f':
        if (f.negative) out.push_back('-');
        out.append(f.Int());
        AppendFraction(out, f);
        return;
    case 'N': case 'n':
        if (f.negative) out.push_back('-');
        AppendGroupedInt(out, f.Int());
        AppendFraction(out, f);
        return;
    default: // currency
        // Currency marks a negative amount with parentheses instead of a minus sign, so the
        // opening one must precede the currency sign and the closing one must follow the decimals.
        if (f.negative) out.push_back('(');
        out.append(kCurrencySign);
        AppendGroupedInt(out, f.Int());
        AppendFraction(out, f);
        if (f.negative) out.push_back(')');
        return;
    }
}

// ---- custom patterns ----

bool IsPlaceholder(char c) { return c == '0' || c == '#'; }

struct Pattern {
    int intPlaceholders = 0;
    int decimals = 0;        // placeholders after the point
    int highestIntZero = -1; // place (0 = units) of the leftmost '0' before the point
    int lastFracZero = -1;   // index of the last '0' after the point
    bool grouping = false;
    int scale = 0;           // divisions by 1000
    // Stays npos without a point, so the second pass of ReadPattern then covers the whole text.
    std::size_t pointAt = std::string_view::npos;
};

// Length of a literal item at `i` (a quoted run or a backslash escape), or 0.
std::size_t LiteralLength(std::string_view text, std::size_t i) {
    // Both passes of ReadPattern and AppendCustom skip literals through this function, which keeps
    // their placeholder counts in step. An unclosed quote runs to the end of the text, and a
    // backslash in last place has length 1.
    const char c = text[i];
    if (c == '\\') return i + 1 < text.size() ? 2 : 1;
    if (c == '\'' || c == '"') {
        const std::size_t close = text.find(c, i + 1);
        return close == std::string_view::npos ? text.size() - i : close - i + 1;
    }
    return 0;
}

void AppendLiteral(std::string& out, std::string_view item) {
    if (item[0] == '\\') {
        out.append(item.substr(1));
    } else {
        // Removes the closing quote only if there is one; for an unclosed run just the opening
        // quote goes.
        const std::size_t inner = item.size() >= 2 && item.back() == item[0] ? item.size() - 2 : item.size() - 1;
        out.append(item.substr(1, inner));
    }
}

Pattern ReadPattern(std::string_view text) {
    Pattern p;
    // Pass 1: the point and the placeholder counts.
    int placeholdersSeen = 0;
    // Commas since the last integer placeholder. What follows decides their meaning: another
    // placeholder makes them grouping, the point or the end makes them scaling. "#,##0,,"
    // therefore groups and divides by 1000 twice.
    int pendingCommas = 0;
    bool afterPoint = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (const std::size_t skip = LiteralLength(text, i)) {
            i += skip - 1;
            continue;
        }
        const char c = text[i];
        if (IsPlaceholder(c)) {
            if (afterPoint) {
                if (c == '0') p.lastFracZero = p.decimals;
                ++p.decimals;
            } else {
                if (pendingCommas > 0 && placeholdersSeen > 0) p.grouping = true;
                ++placeholdersSeen;
            }
            pendingCommas = 0;
        } else if (c == ',' && !afterPoint) {
            ++pendingCommas;
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
            p.pointAt = i;
            p.scale = placeholdersSeen > 0 ? pendingCommas : 0;
            pendingCommas = 0;
        } else if (!afterPoint) {
            // An ordinary character cancels the commas before it, while a quoted run does not:
            // "0,%" does not scale, but "0,'k'" prints 1234567 as 1235k.
            pendingCommas = 0;
        }
    }
    if (!afterPoint && placeholdersSeen > 0) p.scale = pendingCommas;
    p.intPlaceholders = placeholdersSeen;
    // Pass 2: the place of the leftmost '0' before the point.
    int seen = 0;
    // A place is counted from the units leftward, so it needs the total from the first pass. In
    // "#0#" the places are 2, 1 and 0, which makes highestIntZero 1.
    for (std::size_t i = 0; i < text.size() && i < p.pointAt; ++i) {
        if (const std::size_t skip = LiteralLength(text, i)) {
            i += skip - 1;
            continue;
        }
        if (!IsPlaceholder(text[i])) continue;
        const int place = p.intPlaceholders - 1 - seen;
        if (text[i] == '0' && place > p.highestIntZero) p.highestIntZero = place;
        ++seen;
    }
    // Must be checked before the digits are laid out, because Fixed has room for no more than this
    // many decimals beside the longest integer part.
    if (p.decimals > kMaxPrecision) ThrowBadFormat(text, "more than 99 decimal places");
    return p;
}

void AppendCustom(std::string& out, std::string_view text, const Pattern& p, const Fixed& f) {
    std::string_view intDigits = f.Int();
    // A zero integer part counts as having no digits, so only a '0' placeholder prints one: 0.5
    // gives ".5" under "#.#" and "0.5" under "0.#".
    if (intDigits == "0") intDigits = {};
    const int length = static_cast<int>(intDigits.size());
    const std::string_view frac = f.Frac();
    // Decimals up to the last '0' placeholder are forced, and later ones show only as far as the
    // last nonzero digit. For 1.25 under "0.0##" the decimals are "250": one is forced, the 5
    // extends that to two, and the result is 1.25.
    int fracShown = p.lastFracZero + 1;
    for (int j = static_cast<int>(frac.size()) - 1; j >= fracShown; --j) {
        if (frac[j] != '0') {
            fracShown = j + 1;
            break;
        }
    }
    // The sign comes before any literal text and is dropped when every digit rounded to zero:
    // -0.001 under "0.00" prints 0.00.
    if (f.negative && !f.IsZero()) out.push_back('-');

    auto emitIntPlace = [&](int place) {
        bool wrote = false;
        if (place < length) {
            out.push_back(intDigits[length - 1 - place]);
            wrote = true;
        } else if (place <= p.highestIntZero) {
            out.push_back('0');
            wrote = true;
        }
        // Requires a printed digit, so 12 under "#,##0" gets no leading comma.
        if (wrote && p.grouping && place > 0 && place % 3 == 0) out.push_back(',');
    };

    int intSeen = 0;
    int fracSeen = 0;
    bool afterPoint = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (const std::size_t skip = LiteralLength(text, i)) {
            AppendLiteral(out, text.substr(i, skip));
            i += skip - 1;
            continue;
        }
        const char c = text[i];
        if (IsPlaceholder(c)) {
            if (afterPoint) {
                if (fracSeen < fracShown) out.push_back(frac[fracSeen]);
                ++fracSeen;
                continue;
            }
            const int place = p.intPlaceholders - 1 - intSeen;
            if (intSeen == 0) {
                // Digits that outnumber the placeholders are printed at the first one, so nothing
                // is cut off: 1234 under "0" emits places 3, 2 and 1 here and place 0 below.
                for (int extra = length - 1; extra > place; --extra) emitIntPlace(extra);
            }
            emitIntPlace(place);
            ++intSeen;
        } else if (i == p.pointAt) {
            // With no digit place before the point the whole integer part goes right before it.
            if (p.intPlaceholders == 0) out.append(intDigits);
            afterPoint = true;
            // The point disappears when no decimals are shown: 3 under "0.##" prints as 3.
            if (fracShown > 0) out.push_back('.');
        } else if (c == ',' && !afterPoint) {
            // grouping and scaling commas are never printed
        } else {
            out.push_back(c);
        }
    }
}

void AppendCustomFromDecimal(std::string& out, std::string_view text, Decimal& d) {
    const Pattern pattern = ReadPattern(text);
    // Dividing by 1000 only lowers the exponent by 3, and it has to happen before the rounding to
    // decimals. Zero is left out because its exponent must stay 0.
    if (!d.IsZero()) d.exponent -= 3 * pattern.scale;
    Fixed fixed;
    FixedFromDecimal(d, pattern.decimals, fixed);
    AppendCustom(out, text, pattern, fixed);
}

// ---- dispatch ----

bool AppendNonFinite(std::string& out, double value) {
    if (std::isnan(value)) {
        out.append("NaN");
        return true;
    }
    if (std::isinf(value)) {
        out.append(value < 0 ? "-Infinity" : "Infinity");
        return true;
    }
    return false;
}

// Custom, general and scientific layouts of digits. `d` holds at least the digits each
// needs; extra ones are rounded off half away from zero.
void AppendFromDecimal(std::string& out, std::string_view format, const FormatCode& code, Decimal& d,
                       int generalPrecision) {
    if (code.custom) {
        AppendCustomFromDecimal(out, format, d);
    } else if (code.letter == 'E' || code.letter == 'e') {
        const int decimals = PrecisionOr(code, 6);
        d.RoundTo(decimals + 1);
        AppendScientific(out, d, decimals, ExponentLetter(code.letter));
    } else {
        d.RoundTo(generalPrecision);
        AppendGeneral(out, d, generalPrecision, ExponentLetter(code.letter));
    }
}

bool IsFixedLetter(char letter) {
    return letter == 'F' || letter == 'f' || letter == 'N' || letter == 'n' || letter == 'C' || letter == 'c';
}

// `value` is the float widened exactly when `isFloat`; G and R then work on float digits.
void AppendFloating(std::string& out, double value, bool isFloat, std::string_view format) {
    const FormatCode code = ParseFormatCode(format);
    // Runs before the check for NaN and infinity, so an invalid letter throws whatever the value
    // is.
    if (code.letter == 'D' || code.letter == 'd')
        ThrowBadFormat(format, "\"D\" needs an integer value");
    if (AppendNonFinite(out, value)) return;
    const int defaultPrecision = isFloat ? 7 : 15;
    Decimal d;
    if (code.custom) {
        // The value is first cut to 7 or 15 significant digits, then rounded to the pattern's
        // decimals. 2.675 is stored slightly low, so "F2" gives 2.67, but here it becomes
        // 2.67500000000000 and "0.00" gives 2.68.
        DecimalFromDouble(value, defaultPrecision, d);
        AppendFromDecimal(out, format, code, d, defaultPrecision);
    } else if (code.letter == 'R' || code.letter == 'r') {
        if (isFloat) {
            DecimalShortest(static_cast<float>(value), d);
        } else {
            DecimalShortest(value, d);
        }
        d.StripTrailingZeros();
        // Raising the precision to the digit count keeps long values plain: 1234567890123456 has
        // 16 digits and exponent 15, so it prints in full, while 1e15 has one digit and prints as
        // 1E+15.
        AppendGeneral(out, d, std::max(d.count, defaultPrecision), 'E');
    } else if (IsFixedLetter(code.letter)) {
        Fixed fixed;
        FixedFromDouble(value, PrecisionOr(code, 2), fixed);
        AppendStandardFixed(out, fixed, code.letter);
    } else if (code.letter == 'E' || code.letter == 'e') {
        DecimalFromDouble(value, PrecisionOr(code, 6) + 1, d);
        AppendFromDecimal(out, format, code, d, defaultPrecision);
    } else {
        // "G0" means the same as "G", as at least one significant digit is needed.
        const int precision = code.precision > 0 ? code.precision : defaultPrecision;
        DecimalFromDouble(value, precision, d);
        AppendFromDecimal(out, format, code, d, precision);
    }
}

void AppendInteger(std::string& out, bool negative, std::uint64_t magnitude, std::string_view format) {
    const FormatCode code = ParseFormatCode(format);
    if (code.custom) {
        // handled with the digit layouts below
    } else if (IsFixedLetter(code.letter)) {
        Fixed fixed;
        FixedFromInteger(negative, magnitude, PrecisionOr(code, 2), fixed);
        AppendStandardFixed(out, fixed, code.letter);
        return;
    } else if (code.letter == 'D' || code.letter == 'd' || code.letter == 'R' || code.letter == 'r' ||
               ((code.letter == 'G' || code.letter == 'g') && code.precision <= 0)) {
        // Plain decimal; "D" pads it with zeros to the precision.
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
        const int digits = static_cast<int>(result.ptr - buffer);
        if (negative) out.push_back('-');
        const bool pad = code.letter == 'D' || code.letter == 'd';
        // Padding counts digits without the sign, which is already written: -42 under "D5" gives
        // -00042.
        if (pad && code.precision > digits) out.append(static_cast<std::size_t>(code.precision - digits), '0');
        out.append(buffer, result.ptr);
        return;
    }
    Decimal d;
    DecimalFromInteger(negative, magnitude, d);
    // The last argument matters only for "G", which gets here with a precision of at least 1:
    // 12345 under "G2" gives 1.2E+04. Custom and "E" formats do not read it.
    AppendFromDecimal(out, format, code, d, code.precision);
}

template <class T>
std::string FormatToText(T value, std::string_view format) {
    std::string out;
    NumberFormat::AppendTo(out, value, format);
    return out;
}

// Negates in unsigned arithmetic, because the lowest int64 has no positive counterpart: it yields
// 9223372036854775808 without signed overflow.
std::uint64_t Magnitude(std::int64_t value) {
    return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

} // namespace

// Adds to whatever out already holds. An invalid format throws before anything is appended.
void NumberFormat::AppendTo(std::string& out, double value, std::string_view format) {
    AppendFloating(out, value, false, format);
}

void NumberFormat::AppendTo(std::string& out, float value, std::string_view format) {
    AppendFloating(out, static_cast<double>(value), true, format);
}

void NumberFormat::AppendTo(std::string& out, bool value) { out.append(value ? "True" : "False"); }

void NumberFormat::AppendTo(std::string& out, std::int64_t value, std::string_view format) {
    AppendInteger(out, value < 0, Magnitude(value), format);
}

void NumberFormat::AppendTo(std::string& out, std::uint64_t value, std::string_view format) {
    AppendInteger(out, false, value, format);
}

std::string NumberFormat::Format(double value, std::string_view format) { return FormatToText(value, format); }
std::string NumberFormat::Format(float value, std::string_view format) { return FormatToText(value, format); }
std::string NumberFormat::Format(std::int64_t value, std::string_view format) { return FormatToText(value, format); }
std::string NumberFormat::Format(std::uint64_t value, std::string_view format) { return FormatToText(value, format); }
// Fifteen digits hide binary noise but may not read back as the same value: 0.1 + 0.2 gives "0.3"
// here and "0.30000000000000004" from ToRoundTrip.
std::string NumberFormat::ToString(double value) { return Format(value, "G15"); }
std::string NumberFormat::ToString(float value) { return Format(value, "G7"); }
std::string NumberFormat::ToString(bool value) { return value ? "True" : "False"; }
std::string NumberFormat::ToRoundTrip(double value) { return Format(value, "R"); }
std::string NumberFormat::ToRoundTrip(float value) { return Format(value, "R"); }

} // namespace Engine
