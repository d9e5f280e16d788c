#pragma once

#include "Engine/core/CompositeFormat.h"
#include "ExternalShared/collections/text/StringExtension.h"

#include <string>
#include <string_view>

namespace Vexo::Extensions {

// Chained appenders on a text builder (a std::string) that write the current indentation
// (StringExtension::GetIndent(StringExtension::Indent), read at the call) and a fixed line
// end: "\r\n" for the Windows forms, "\n" for the Unix forms. Formats are composite formats
// with p1 ... pk as arguments 0 ... k-1.
class StringBuilderExtension {
public:
    static std::string& IndentAppend(std::string& sb, std::string_view value) {
        return sb.append(Indent()).append(value);
    }

    static std::string& AppendLineWindows(std::string& sb) {
        return sb.append(StringExtension::WindowNewLine);
    }
    static std::string& AppendLineWindows(std::string& sb, std::string_view value) {
        return sb.append(value).append(StringExtension::WindowNewLine);
    }
    // The five-parameter form writes the indent first; the shorter ones do not.
    template <class... P>
    requires(sizeof...(P) >= 1 && sizeof...(P) <= 5) static std::string& AppendLineWindowsFormat(
        std::string& sb, std::string_view value, const P&... p) {
        return AppendLine(sb, sizeof...(P) == 5, StringExtension::WindowNewLine, value, p...);
    }
    static std::string& IndentAppendLineWindows(std::string& sb, std::string_view value) {
        return sb.append(Indent()).append(value).append(StringExtension::WindowNewLine);
    }
    template <class... P>
    requires(sizeof...(P) >= 1 && sizeof...(P) <= 6) static std::string& IndentAppendLineWindowsFormat(
        std::string& sb, std::string_view value, const P&... p) {
        return AppendLine(sb, true, StringExtension::WindowNewLine, value, p...);
    }

    static std::string& AppendLineUnix(std::string& sb) { return sb.append(StringExtension::UnixNewLine); }
    static std::string& AppendLineUnix(std::string& sb, std::string_view value) {
        return sb.append(value).append(StringExtension::UnixNewLine);
    }
    // The five-parameter form writes the indent first; the shorter ones do not.
    template <class... P>
    requires(sizeof...(P) >= 1 && sizeof...(P) <= 5) static std::string& AppendLineUnixFormat(
        std::string& sb, std::string_view value, const P&... p) {
        return AppendLine(sb, sizeof...(P) == 5, StringExtension::UnixNewLine, value, p...);
    }
    static std::string& IndentAppendLineUnix(std::string& sb, std::string_view value) {
        return sb.append(Indent()).append(value).append(StringExtension::UnixNewLine);
    }
    template <class... P>
    requires(sizeof...(P) >= 1 && sizeof...(P) <= 6) static std::string& IndentAppendLineUnixFormat(
        std::string& sb, std::string_view value, const P&... p) {
        return AppendLine(sb, true, StringExtension::UnixNewLine, value, p...);
    }

private:
    static const std::string& Indent() { return StringExtension::GetIndent(StringExtension::Indent); }

    template <class... P>
    static std::string& AppendLine(std::string& sb, bool indent, std::string_view newLine,
                                   std::string_view format, const P&... p) {
        if (indent) sb.append(Indent());
        Engine::AppendFormatText(sb, format, p...);
        return sb.append(newLine);
    }
};

} // namespace Vexo::Extensions
