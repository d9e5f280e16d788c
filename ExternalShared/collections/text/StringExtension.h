#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Vexo::Extensions {

// Text operations of the framework. Text is UTF-8; where a result is defined on characters
// (lengths in Wrap, AddSpacesToColumnName and ToSourceIdentifier, Count, the stable hash) it
// is taken on the UTF-16 code units of the text, so it does not depend on the encoding.
// Searches are ordinal. Main thread only: the caches and Indent belong to the running game.
class StringExtension {
public:
    static constexpr std::string_view WindowNewLine = "\r\n";
    static constexpr std::string_view UnixNewLine = "\n";
    static constexpr std::string_view BASE64 =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";

    // The indentation level of the indented appenders; callers raise and lower it directly.
    static inline int Indent = 0;

    // Key of the format cache: equal when number and format text are.
    struct Index {
        Index(std::string_view formatText, int numberValue);
        bool Equals(const Index& other) const { return number == other.number && format == other.format; }
        int GetHashCode() const { return hashCode; }
        // The composite formatting of `format` with `number` as argument 0.
        std::string GetString() const;

        const int number;
        const std::string format;

    private:
        int hashCode;
    };
    struct IndexComparer {
        bool Equals(const Index& x, const Index& y) const { return x.Equals(y); }
        int GetHashCode(const Index& x) const { return x.GetHashCode(); }
    };

    // 4 x indentLevel spaces, cached per level; "" for 0 or below.
    static const std::string& GetIndent(int indentLevel);
    // ifnull when input is empty, else input.
    static std::string IfNull(std::string_view input, std::string_view ifnull);
    // The pieces enclosed by leftMatch ... rightMatch, with the delimiters when includePatterns.
    static std::vector<std::string> Matches(std::string_view input, std::string_view leftMatch,
                                            std::string_view rightMatch, bool includePatterns = false);
    static std::string ReplaceFirst(std::string_view input, std::string_view search,
                                    std::string_view replace);
    static std::vector<std::uint8_t> ToUTF8Bytes(std::string_view s);
    // UTF-16 code units of s equal to c.
    static int Count(std::string_view s, char16_t c);
    // Greedy word wrap at spaces; breaks are line feeds whatever the separator is. Input whose
    // lines are all shorter than lineLength comes back unchanged.
    static std::string Wrap(std::string_view input, int lineLength, std::string_view newLineSeparator = "\n");

    // Line-list edits.
    static void ReplaceWithLine(std::vector<std::string>& lines, std::string_view searched,
                                std::string_view newValue, bool findAll = false);
    // Inserts the pieces of insertElement (split at line feeds) before the last line that
    // contains searchedElement, looking at lines down to index 2 only; fewer than 3 lines: none.
    static void InsertBefore(std::vector<std::string>& lines, std::string_view searchedElement,
                             std::string_view insertElement);
    // Removes the lines from the start-marker line to the end-marker line, both included.
    // Markers missing or in the wrong order: nothing is removed.
    static void RemoveBetween(std::vector<std::string>& lines, std::string_view start, std::string_view end);
    // Deletes every occurrence of removeElement from the first line holding it (every such
    // line with findAll). An empty removeElement is an ArgumentError.
    static void RemoveFromLine(std::vector<std::string>& lines, std::string_view removeElement,
                               bool findAll = false);

    // `length` characters of BASE64 from the engine's shared generator.
    static std::string GenerateBase64(int length);
    // `length` UTF-16 units, each uniform in 0..0xD7FE (below the surrogates, control
    // characters included), from one shared platform generator.
    static std::string GenerateUnicode(int length);

    static bool ContainsIgnore(std::string_view input, std::string_view searched);
    // Every searched text occurs (true for an empty list, else false for an empty input).
    static bool ContainsAll(std::string_view input, bool ignoreCase,
                            std::span<const std::string_view> searched);
    static bool ContainsAll(std::string_view input, bool ignoreCase,
                            std::initializer_list<std::string_view> searched);
    static bool ContainsAll(std::string_view input, std::initializer_list<std::string_view> searched);
    // One searched text occurs; false for an empty input.
    static bool ContainsAny(std::string_view input, bool ignoreCase,
                            std::span<const std::string_view> searched);
    static bool ContainsAny(std::string_view input, bool ignoreCase,
                            std::initializer_list<std::string_view> searched);
    // Non-empty pieces between spaces (U+0020 only).
    static int WordCount(std::string_view input);
    // "MaxValueY" -> "Max ValueY": a space before a capital that follows a non-capital, except
    // at the last character. Texts shorter than 2 characters come back unchanged.
    static std::string AddSpacesToColumnName(std::string_view columnCaption);
    // input without the first occurrence of removeme.
    static std::string Remove(std::string_view input, std::string_view removeme);
    static bool StartsWithFast(std::string_view input, std::string_view end);
    static bool EndsWithFast(std::string_view input, std::string_view end);
    // Every UTF-16 unit that is not an ASCII letter or digit becomes "_".
    static std::string ToSourceIdentifier(std::string_view input);
    // The text between the first leftDelimiter and the first rightDelimiter. Either missing, or
    // the right one starting before the end of the left one: ArgumentOutOfRangeError.
    static std::string Between(std::string_view input, std::string_view leftDelimiter,
                               std::string_view rightDelimiter);
    // First character re-cased, the rest unchanged; an empty text is an IndexOutOfRangeError.
    static std::string ToLowerFirstChar(std::string_view input);
    static std::string ToUpperFirstChar(std::string_view input);
    // "myFieldName" -> "MY_FIELD_NAME": upper case, with the separator before each character
    // that is its own upper case (digits too) and follows one that is not.
    static std::string ToUpperSeparated(std::string_view text, std::string_view separationCharacter = "_");
    // The same value for the same text on every platform and in every run.
    static int GetStableHashCode(std::string_view str);
    // The composite formatting of `format` with `number`, cached per (format, number): the
    // same text object on every later call.
    static const std::string& Format(std::string_view format, int number);

    // Re-seeds the game's generator behind GenerateUnicode.
    static void SeedUnicodeForTests(int seed);
};

} // namespace Vexo::Extensions
