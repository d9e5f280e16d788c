#pragma once

#include "Engine/core/NumberFormat.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace Engine {

// One argument of a composite format: a number, a bool, a character or a text (viewed, not copied, so
// it lives only as long as the call that builds it).
class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Float, Double, Bool, Char, Text };

    template <FormattableInteger T>
    FormatArg(T value) {
        if constexpr (std::is_signed_v<T>) {
            kind_ = Kind::Signed;
            signed_ = value;
        } else {
            kind_ = Kind::Unsigned;
            unsigned_ = value;
        }
    }
    FormatArg(float value) : kind_(Kind::Float), float_(value) {}
    FormatArg(double value) : kind_(Kind::Double), double_(value) {}
    FormatArg(bool value) : kind_(Kind::Bool), bool_(value) {}
    FormatArg(char value) : kind_(Kind::Char), char_(value) {}
    FormatArg(std::string_view text) : kind_(Kind::Text), text_(text) {}
    FormatArg(const std::string& text) : kind_(Kind::Text), text_(text) {}
    FormatArg(const char* text) : kind_(Kind::Text), text_(text ? std::string_view(text) : std::string_view()) {}

    Kind GetKind() const { return kind_; }
    // Appends the argument's text; numbers take `format`, bools and texts ignore it.
    void AppendTo(std::string& out, std::string_view format) const;

private:
    Kind kind_;
    union {
        std::int64_t signed_;
        std::uint64_t unsigned_;
        float float_;
        double double_;
        bool bool_;
        char char_;
    };
    std::string_view text_;
};

// Composite formatting with invariant number rules: "{index[,alignment][:format]}" is
// replaced by the argument's text (see NumberFormat for the formats; a positive alignment
// pads on the left, a negative one on the right, with spaces); "{{" and "}}" are literal
// braces. A format item whose index has no argument, or a lone brace, throws
// std::invalid_argument.
void AppendFormatText(std::string& out, std::string_view format, std::span<const FormatArg> args);
std::string FormatTextArgs(std::string_view format, std::span<const FormatArg> args);

template <class... Args>
std::string FormatText(std::string_view format, const Args&... args) {
    const FormatArg list[sizeof...(Args) + 1] = {FormatArg(args)..., FormatArg(std::string_view())};
    return FormatTextArgs(format, std::span<const FormatArg>(list, sizeof...(Args)));
}

template <class... Args>
void AppendFormatText(std::string& out, std::string_view format, const Args&... args) {
    const FormatArg list[sizeof...(Args) + 1] = {FormatArg(args)..., FormatArg(std::string_view())};
    AppendFormatText(out, format, std::span<const FormatArg>(list, sizeof...(Args)));
}

} // namespace Engine
