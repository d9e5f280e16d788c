/*
 * Expands composite format strings by scanning them once from left to right and appending to the
 * caller's string. Literal runs and doubled braces are copied, and each item is parsed into an
 * index, a width and a format before its argument appends its own text. Padding comes last,
 * because it depends on the length of that text. Errors throw in mid-scan, so whatever was
 * appended before the bad item stays in the output.
 */
#include "Engine/core/CompositeFormat.h"

#include "Engine/core/Utf.h"

#include <stdexcept>

namespace Engine {

void FormatArg::AppendTo(std::string& out, std::string_view format) const {
    // kind_ tells which union member was set by the constructor; reading another one would be
    // undefined. Text lives outside the union.
    switch (kind_) {
    case Kind::Signed: NumberFormat::AppendTo(out, signed_, format); return;
    case Kind::Unsigned: NumberFormat::AppendTo(out, unsigned_, format); return;
    case Kind::Float: NumberFormat::AppendTo(out, float_, format); return;
    case Kind::Double: NumberFormat::AppendTo(out, double_, format); return;
    case Kind::Bool: NumberFormat::AppendTo(out, bool_); return;
    case Kind::Char: out.push_back(char_); return;
    case Kind::Text: out.append(text_); return;
    }
}

namespace {

// `at` is a byte offset into the format, counted from 0.
[[noreturn]] void ThrowBadComposite(std::string_view format, std::size_t at, const char* why) {
    std::string message = "invalid composite format \"";
    message.append(format);
    message.append("\" at offset ");
    message.append(std::to_string(at));
    message.append(": ");
    message.append(why);
    throw std::invalid_argument(message);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads an unsigned decimal number at `i`; false when there is no digit.
bool ReadNumber(std::string_view text, std::size_t& i, std::size_t& value) {
    const std::size_t start = i;
    value = 0;
    while (i < text.size() && IsDigit(text[i])) {
        // Tested before the next digit is added, so the largest number accepted is 10000009:
        // 1000000 passes, then takes the 9. This keeps the arithmetic far from overflow, also once
        // the width becomes a long.
        if (value > 1000000) return false; // no sane index or width is that large
        value = value * 10 + static_cast<std::size_t>(text[i] - '0');
        ++i;
    }
    // An unmoved index means that no digit was found, which tells a missing number from a written
    // 0.
    return i > start;
}

void SkipSpaces(std::string_view text, std::size_t& i) {
    while (i < text.size() && text[i] == ' ') ++i;
}

} // namespace

void AppendFormatText(std::string& out, std::string_view format, std::span<const FormatArg> args) {
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            ThrowBadComposite(format, i, "a lone \"}\" (write \"}}\" for a brace)");
        }
        if (c != '{') {
            // The character at i is no brace here, so the run holds at least one character and the
            // loop always advances.
            const std::size_t next = format.find_first_of("{}", i);
            const std::size_t end = next == std::string_view::npos ? format.size() : next;
            out.append(format.substr(i, end - i));
            i = end;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        // Errors found further into the item report its opening brace, not the place where parsing
        // stopped.
        const std::size_t itemStart = i;
        ++i;
        std::size_t index = 0;
        if (!ReadNumber(format, i, index)) ThrowBadComposite(format, itemStart, "a format item needs an index");
        SkipSpaces(format, i);
        long width = 0;
        if (i < format.size() && format[i] == ',') {
            ++i;
            SkipSpaces(format, i);
            const bool left = i < format.size() && format[i] == '-';
            if (left) ++i;
            std::size_t magnitude = 0;
            if (!ReadNumber(format, i, magnitude)) ThrowBadComposite(format, itemStart, "an alignment needs a number");
            width = left ? -static_cast<long>(magnitude) : static_cast<long>(magnitude);
            SkipSpaces(format, i);
        }
        std::string_view itemFormat;
        if (i < format.size() && format[i] == ':') {
            const std::size_t formatStart = ++i;
            while (i < format.size() && format[i] != '}' && format[i] != '{') ++i;
            // An opening brace also ends the format, so an item format cannot contain braces:
            // "{0:a{b}" is refused as not closed.
            itemFormat = format.substr(formatStart, i - formatStart);
        }
        if (i >= format.size() || format[i] != '}') ThrowBadComposite(format, itemStart, "a format item is not closed");
        ++i;
        // Checked only after the whole item has been parsed, so a syntax error is reported ahead
        // of a missing argument.
        if (index >= args.size()) {
            std::string why = "format item {" + std::to_string(index) + "} has no argument (" +
                              std::to_string(args.size()) + " given)";
            ThrowBadComposite(format, itemStart, why.c_str());
        }
        // Marks where this argument's text starts, so that only it is measured and padded, not the
        // output before it.
        const std::size_t before = out.size();
        args[index].AppendTo(out, itemFormat);
        if (width == 0) continue;
        // Widths count UTF-16 units, as character counts do everywhere else.
        const std::size_t written = Utf::Utf16Length(std::string_view(out).substr(before));
        const std::size_t target = static_cast<std::size_t>(width < 0 ? -width : width);
        // Text that already fills the width is left whole, never cut. With the text "ab", "{0,5}"
        // puts three spaces before it and "{0,-5}" puts three after it.
        if (written < target) {
            if (width > 0) {
                out.insert(before, target - written, ' ');
            } else {
                out.append(target - written, ' ');
            }
        }
    }
}

std::string FormatTextArgs(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    AppendFormatText(out, format, args);
    return out;
}

} // namespace Engine
