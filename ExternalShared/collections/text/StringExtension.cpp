/*
 * Searches, cuts, rewrites and generates text, and caches indents and formatted numbers. Texts are
 * UTF-8: searches and cuts compare bytes, lengths and the stable hash go by UTF-16 units, and case
 * changes go by code points. The caches and the generator behind GenerateUnicode live in one
 * TextState, which State fetches from FrameworkStatics. Format probes its table with a borrowed
 * key and builds an owning Index only on a miss. GetIndent and Format hand out references to
 * stored texts, not copies.
 */
#include "ExternalShared/collections/text/StringExtension.h"

#include "Engine/core/CompositeFormat.h"
#include "Engine/core/Random.h"
#include "Engine/core/Utf.h"
#include "ExternalShared/collections/Errors.h"
#include "ExternalShared/collections/text/CaseMapping.h"
#include "ExternalShared/runtime/FrameworkStatics.h"

#include <memory>
#include <unordered_map>

namespace Vexo::Extensions {

namespace {

// Multiplies modulo 2^32; hash products overflow often, and signed overflow would be undefined.
int WrapMultiply(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// Looks a (format, number) key up without copying the format text.
struct IndexProbe {
    // Only borrowed, so a probe must not outlive the text it was made from.
    std::string_view format;
    int number;
    int hashCode;
};

// The is_transparent marks here and in IndexEqual let find accept an IndexProbe. Both overloads
// must give the same value for equal keys, or a stored text would not be found again.
struct IndexHash {
    using is_transparent = void;
    std::size_t operator()(const StringExtension::Index& x) const {
        return static_cast<std::uint32_t>(StringExtension::IndexComparer().GetHashCode(x));
    }
    std::size_t operator()(const IndexProbe& x) const { return static_cast<std::uint32_t>(x.hashCode); }
};

struct IndexEqual {
    using is_transparent = void;
    bool operator()(const StringExtension::Index& x, const StringExtension::Index& y) const {
        return StringExtension::IndexComparer().Equals(x, y);
    }
    bool operator()(const IndexProbe& x, const StringExtension::Index& y) const {
        // Equal hashes are not enough: number 0 makes the hash 0 for every format.
        return x.number == y.number && x.format == y.format;
    }
    bool operator()(const StringExtension::Index& x, const IndexProbe& y) const { return (*this)(y, x); }
};

// Both maps keep references to their elements valid while they grow, which GetIndent and Format
// depend on. No method here removes an entry, so the tables grow with the number of distinct keys.
struct TextState {
    std::unordered_map<int, std::string> indentCache;
    std::unordered_map<StringExtension::Index, std::string, IndexHash, IndexEqual> stringTable;
    std::unique_ptr<Engine::SeededRandom> unicodeRandom;

    Engine::SeededRandom& UnicodeRandom() {
        // Created on first use, unless SeedUnicodeForTests has already put a seeded generator in
        // place.
        if (!unicodeRandom) unicodeRandom = std::make_unique<Engine::SeededRandom>();
        return *unicodeRandom;
    }
};

TextState& State() { return FrameworkStatics::StateOf<StringExtension, TextState>(); }

// A plain member for callers to set; each game starts at 0.
const bool g_indentPerGame = (FrameworkStatics::AddReset([] { StringExtension::Indent = 0; }), true);

// An empty part counts as contained in every text, because find reports it at 0.
bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Maps one code point to one code point, so ignoring case means comparing upper-case forms. The
// result can differ from the input in byte length.
std::string UpperFolded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        Engine::Utf::AppendUtf8(out, CaseMapping::ToUpper(Engine::Utf::DecodeNext(text, pos)));
    }
    return out;
}

bool Has(std::string_view input, std::string_view searched, bool ignoreCase) {
    return ignoreCase ? Contains(UpperFolded(input), UpperFolded(searched)) : Contains(input, searched);
}

// The pieces are views into text, which must outlive them. Neighbouring separators give empty
// pieces: "a,,b" split at "," gives "a", "" and "b".
std::vector<std::string_view> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    // Without this exit an empty separator would be found at the same place again and the loop
    // would not end.
    if (separator.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    // The rest is added even when empty, so the result has at least one piece.
    pieces.push_back(text.substr(start));
    return pieces;
}

// Length in UTF-16 units, not bytes: "é" counts 1, and a character beyond U+FFFF counts 2.
int Units(std::string_view text) { return static_cast<int>(Engine::Utf::Utf16Length(text)); }

// Re-cases the first code point and keeps the rest byte for byte.
std::string RecaseFirst(std::string_view input, char32_t (*recase)(char32_t)) {
    if (input.empty()) throw IndexOutOfRangeError();
    std::size_t pos = 0;
    const char32_t first = Engine::Utf::DecodeNext(input, pos);
    std::string out;
    Engine::Utf::AppendUtf8(out, recase(first));
    // Copies from pos, the end of the old first character, since the re-cased one may take a
    // different number of bytes.
    out.append(input.substr(pos));
    return out;
}

} // namespace

// The hash is taken from the parameters, so it does not depend on the order in which members are
// initialised. It must stay the same product that Format puts into its probe.
StringExtension::Index::Index(std::string_view formatText, int numberValue)
    : number(numberValue), format(formatText),
      hashCode(WrapMultiply(numberValue, GetStableHashCode(formatText))) {}

std::string StringExtension::Index::GetString() const { return Engine::FormatText(format, number); }

const std::string& StringExtension::GetIndent(int indentLevel) {
    static const std::string none;
    if (indentLevel <= 0) return none;
    auto& cache = State().indentCache;
    auto found = cache.find(indentLevel);
    if (found == cache.end()) {
        // Four spaces a level, so level 3 gives 12; each level is built once and found again
        // afterwards.
        found = cache.emplace(indentLevel, std::string(static_cast<std::size_t>(indentLevel) * 4, ' ')).first;
    }
    return found->second;
}

std::string StringExtension::IfNull(std::string_view input, std::string_view ifnull) {
    // An empty input counts as missing, so it gives ifnull too.
    return std::string(input.empty() ? ifnull : input);
}

std::vector<std::string> StringExtension::Matches(std::string_view input, std::string_view leftMatch,
                                                  std::string_view rightMatch, bool includePatterns) {
    std::vector<std::string> pieces;
    std::size_t pos = 0;
    while (true) {
        const std::size_t left = input.find(leftMatch, pos);
        if (left == std::string_view::npos) break;
        const std::size_t afterLeft = left + leftMatch.size();
        // The search starts behind the left mark, so one mark may serve on both sides: "|a|b|"
        // with "|" twice gives only "a", as the closing mark is used up.
        const std::size_t right = input.find(rightMatch, afterLeft);
        // A right of 0 needs an empty left mark. If both marks are empty, pos would stay at 0 and
        // the loop would not end.
        if (right == std::string_view::npos || right == 0) break;
        const std::size_t afterRight = right + rightMatch.size();
        pieces.emplace_back(includePatterns ? input.substr(left, afterRight - left)
                                            : input.substr(afterLeft, right - afterLeft));
        pos = afterRight;
    }
    return pieces;
}

std::string StringExtension::ReplaceFirst(std::string_view input, std::string_view search,
                                          std::string_view replace) {
    std::string out(input);
    const std::size_t at = input.find(search);
    // An empty search is found at 0, so replace is then put in front of the text.
    if (at != std::string_view::npos) out.replace(at, search.size(), replace);
    return out;
}

std::vector<std::uint8_t> StringExtension::ToUTF8Bytes(std::string_view s) {
    return std::vector<std::uint8_t>(s.begin(), s.end());
}

int StringExtension::Count(std::string_view s, char16_t c) {
    int count = 0;
    // A character beyond U+FFFF is seen as two units, so c can match only one half of it.
    Engine::Utf::ForEachUtf16Unit(s, [&](char16_t unit) { count += unit == c ? 1 : 0; });
    return count;
}

std::string StringExtension::Wrap(std::string_view input, int lineLength, std::string_view newLineSeparator) {
    // The text is returned as it came only if each line is shorter than lineLength; one line of
    // exactly that length is enough to have the whole text wrapped anew.
    bool allShort = true;
    for (std::string_view line : Split(input, newLineSeparator))
        allShort = allShort && Units(line) < lineLength;
    if (allShort) return std::string(input);

    // Separators become spaces; words are then the pieces between single spaces, empty ones kept.
    std::string joined;
    bool first = true;
    for (std::string_view line : Split(input, newLineSeparator)) {
        if (!first) joined.push_back(' ');
        joined.append(line);
        first = false;
    }

    std::string out;
    int n = 0;
    for (std::string_view word : Split(joined, " ")) {
        const int length = Units(word);
        // The 1 stands for the joining space and is counted for the first word of a line too. With
        // lineLength 10 and "hello" placed, "good" fits (5 + 4 + 1 = 10), while "world" needs 11
        // and starts a new line. Words are not cut, however long.
        if (n + length + 1 > lineLength) {
            // The break written is a line feed, whatever newLineSeparator is.
            out.push_back('\n');
            out.append(word);
            n = length;
        } else {
            // At n 0 no space is written, so leading spaces vanish, while an empty word after text
            // still adds its space and keeps inner runs.
            if (n > 0) {
                out.push_back(' ');
                n += 1;
            }
            out.append(word);
            n += length;
        }
    }
    return out;
}

void StringExtension::ReplaceWithLine(std::vector<std::string>& lines, std::string_view searched,
                                      std::string_view newValue, bool findAll) {
    for (std::string& line : lines) {
        if (!Contains(line, searched)) continue;
        // The whole line is replaced, not just the part that matched.
        line = std::string(newValue);
        if (!findAll) return;
    }
}

void StringExtension::InsertBefore(std::vector<std::string>& lines, std::string_view searchedElement,
                                   std::string_view insertElement) {
    if (lines.size() < 3) return;
    // Runs from the end, so the last matching line is the one that gets the insertion.
    for (std::size_t i = lines.size() - 1; i >= 2; --i) {
        if (!Contains(lines[i], searchedElement)) continue;
        const std::vector<std::string_view> pieces = Split(insertElement, "\n");
        // Each piece between line feeds becomes a line of its own, in the given order, directly
        // above the match.
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i), pieces.begin(), pieces.end());
        return;
    }
}

void StringExtension::RemoveBetween(std::vector<std::string>& lines, std::string_view start,
                                    std::string_view end) {
    // -1 means not found yet. An endLine still at -1 lies below any found startLine, so the check
    // after the loop rejects a missing end as well.
    std::ptrdiff_t startLine = -1;
    std::ptrdiff_t endLine = -1;
    // A later start line replaces an earlier one until an end line is met: starts at 1 and 3 with
    // an end at 5 select 3 to 5. A line holding both markers counts as a start.
    for (std::size_t i = 0; i < lines.size() && (startLine < 0 || endLine < 0); ++i) {
        if (Contains(lines[i], start)) {
            startLine = static_cast<std::ptrdiff_t>(i);
        } else if (Contains(lines[i], end)) {
            endLine = static_cast<std::ptrdiff_t>(i);
        }
    }
    // An end marker before the start marker is no block at all.
    if (startLine < 0 || endLine < startLine) return;
    // The + 1 includes the end line, so both marker lines go with the block.
    lines.erase(lines.begin() + startLine, lines.begin() + endLine + 1);
}

void StringExtension::RemoveFromLine(std::vector<std::string>& lines, std::string_view removeElement,
                                     bool findAll) {
    // Erasing nothing would make no progress, and the inner loop would not end.
    if (removeElement.empty()) throw ArgumentError("The text to remove is empty.", "removeElement");
    for (std::string& line : lines) {
        if (!Contains(line, removeElement)) continue;
        // Resumes at the cut, so a match formed across it stays: removing "ab" from "aabb" leaves
        // "ab".
        for (std::size_t at = line.find(removeElement); at != std::string::npos;
             at = line.find(removeElement, at)) {
            line.erase(at, removeElement.size());
        }
        // Without findAll, the first matching line loses all its occurrences and later lines stay
        // as they are.
        if (!findAll) return;
    }
}

std::string StringExtension::GenerateBase64(int length) {
    if (length < 0) throw ArgumentOutOfRangeError("GenerateBase64: length is negative", "length");
    std::string out(static_cast<std::size_t>(length), ' ');
    // Range leaves out its upper bound, so the index stays inside BASE64. The result is random
    // characters, not encoded data.
    for (char& c : out)
        c = BASE64[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(BASE64.size())))];
    return out;
}

std::string StringExtension::GenerateUnicode(int length) {
    if (length < 0) throw ArgumentOutOfRangeError("GenerateUnicode: length is negative", "length");
    // Uses its own generator and not the engine's shared one, so a seed set for it makes the texts
    // repeatable.
    Engine::SeededRandom& random = State().UnicodeRandom();
    std::string out;
    // Counts characters, not bytes; a code point in this range takes up to three bytes, so the
    // text may still grow. The limit in the loop keeps out surrogates, which start at U+D800 and
    // have no valid UTF-8 form.
    out.reserve(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i)
        Engine::Utf::AppendUtf8(out, static_cast<char32_t>(random.Next(0xD7FF)));
    return out;
}

bool StringExtension::ContainsIgnore(std::string_view input, std::string_view searched) {
    return Has(input, searched, true);
}

bool StringExtension::ContainsAll(std::string_view input, bool ignoreCase,
                                  std::span<const std::string_view> searched) {
    // The order settles the empty cases: an empty list is true even for an empty input, while an
    // empty input fails any non-empty list, even one holding only "".
    if (searched.empty()) return true;
    if (input.empty()) return false;
    for (std::string_view s : searched) {
        if (!Has(input, s, ignoreCase)) return false;
    }
    return true;
}

bool StringExtension::ContainsAll(std::string_view input, bool ignoreCase,
                                  std::initializer_list<std::string_view> searched) {
    return ContainsAll(input, ignoreCase,
                       std::span<const std::string_view>(searched.begin(), searched.size()));
}

bool StringExtension::ContainsAll(std::string_view input, std::initializer_list<std::string_view> searched) {
    return ContainsAll(input, false, searched);
}

bool StringExtension::ContainsAny(std::string_view input, bool ignoreCase,
                                  std::span<const std::string_view> searched) {
    // An empty input is false even when "" is searched for; an empty list falls through the loop
    // to false.
    if (input.empty()) return false;
    for (std::string_view s : searched) {
        if (Has(input, s, ignoreCase)) return true;
    }
    return false;
}

bool StringExtension::ContainsAny(std::string_view input, bool ignoreCase,
                                  std::initializer_list<std::string_view> searched) {
    return ContainsAny(input, ignoreCase,
                       std::span<const std::string_view>(searched.begin(), searched.size()));
}

int StringExtension::WordCount(std::string_view input) {
    int count = 0;
    // Only the space separates words, so "a  b" gives 2, while a tab or line break stays part of
    // its word.
    for (std::string_view piece : Split(input, " "))
        count += piece.empty() ? 0 : 1;
    return count;
}

std::string StringExtension::AddSpacesToColumnName(std::string_view columnCaption) {
    // Also guarantees that chars[0] exists below.
    if (Units(columnCaption) < 2) return std::string(columnCaption);
    std::vector<char32_t> chars;
    for (std::size_t pos = 0; pos < columnCaption.size();)
        chars.push_back(Engine::Utf::DecodeNext(columnCaption, pos));
    std::string out;
    Engine::Utf::AppendUtf8(out, chars[0]);
    for (std::size_t i = 1; i < chars.size(); ++i) {
        // A space goes before a capital that follows a non-capital, but not before the last
        // character: "OrderID" gives "Order ID" and "PlanB" stays as it is.
        const bool last = i + 1 == chars.size();
        if (!last && CaseMapping::IsUpper(chars[i]) && !CaseMapping::IsUpper(chars[i - 1]))
            out.push_back(' ');
        Engine::Utf::AppendUtf8(out, chars[i]);
    }
    return out;
}

std::string StringExtension::Remove(std::string_view input, std::string_view removeme) {
    // Takes out the first occurrence only.
    return ReplaceFirst(input, removeme, {});
}

bool StringExtension::StartsWithFast(std::string_view input, std::string_view end) {
    // Must come first, as the loop reads input up to end.size().
    if (input.size() < end.size()) return false;
    for (std::size_t i = 0; i < end.size(); ++i) {
        if (input[i] != end[i]) return false;
    }
    return true;
}

bool StringExtension::EndsWithFast(std::string_view input, std::string_view end) {
    if (input.size() < end.size()) return false;
    // Cannot wrap, because the size check above has passed.
    const std::size_t offset = input.size() - end.size();
    for (std::size_t i = 0; i < end.size(); ++i) {
        if (input[offset + i] != end[i]) return false;
    }
    return true;
}

std::string StringExtension::ToSourceIdentifier(std::string_view input) {
    std::string out;
    out.reserve(input.size());
    // Writes one character per UTF-16 unit, so "é" becomes one '_' and a character beyond U+FFFF
    // two. A leading digit is kept.
    Engine::Utf::ForEachUtf16Unit(input, [&out](char16_t unit) {
        const bool keep = (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z') ||
                          (unit >= u'0' && unit <= u'9');
        out.push_back(keep ? static_cast<char>(unit) : '_');
    });
    return out;
}

std::string StringExtension::Between(std::string_view input, std::string_view leftDelimiter,
                                     std::string_view rightDelimiter) {
    const std::size_t left = input.find(leftDelimiter);
    if (left == std::string_view::npos) {
        throw ArgumentOutOfRangeError("Between: the left delimiter was not found", "leftDelimiter");
    }
    const std::size_t start = left + leftDelimiter.size();
    // Searched from the beginning of input, not from start, so an earlier right delimiter is an
    // error even if another follows: "a)b(c)" with "(" and ")" throws.
    const std::size_t right = input.find(rightDelimiter);
    if (right == std::string_view::npos) {
        throw ArgumentOutOfRangeError("Between: the right delimiter was not found", "rightDelimiter");
    }
    if (right < start) {
        throw ArgumentOutOfRangeError(
            "Between: the right delimiter starts before the end of the left one", "rightDelimiter");
    }
    return std::string(input.substr(start, right - start));
}

std::string StringExtension::ToLowerFirstChar(std::string_view input) {
    return RecaseFirst(input, &CaseMapping::ToLower);
}

std::string StringExtension::ToUpperFirstChar(std::string_view input) {
    return RecaseFirst(input, &CaseMapping::ToUpper);
}

std::string StringExtension::ToUpperSeparated(std::string_view text, std::string_view separationCharacter) {
    std::string out;
    // Starts as true so that no separator is written before the first character.
    bool previousUpper = true;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = Engine::Utf::DecodeNext(text, pos);
        const char32_t upper = CaseMapping::ToUpper(c);
        // A character without a separate upper form, such as a digit, counts as upper: "itemId2"
        // with "_" gives "ITEM_ID_2".
        const bool isUpper = upper == c;
        if (isUpper && !previousUpper) out.append(separationCharacter);
        Engine::Utf::AppendUtf8(out, upper);
        previousUpper = isUpper;
    }
    return out;
}

// Wrapping unsigned arithmetic over UTF-16 units makes the result depend on the text alone, unlike
// std::hash, whose values vary between libraries. Changing a step here changes the hash codes of
// Index too.
int StringExtension::GetStableHashCode(std::string_view str) {
    // Units at even positions feed h1, at odd positions h2.
    std::uint32_t h[2] = {352654597u, 352654597u};
    std::size_t index = 0;
    Engine::Utf::ForEachUtf16Unit(str, [&](char16_t unit) {
        std::uint32_t& acc = h[index++ & 1u];
        acc = (acc * 33u) ^ unit;
    });
    return static_cast<int>(h[0] + h[1] * 1566083941u);
}

const std::string& StringExtension::Format(std::string_view format, int number) {
    auto& table = State().stringTable;
    const IndexProbe probe{format, number, WrapMultiply(number, GetStableHashCode(format))};
    auto found = table.find(probe);
    if (found != table.end()) return found->second;
    Index key(format, number);
    // Must run before key is moved from in the next statement.
    std::string text = key.GetString();
    return table.emplace(std::move(key), std::move(text)).first->second;
}

void StringExtension::SeedUnicodeForTests(int seed) {
    // Replaces any generator in use, so the sequence starts afresh from the seed.
    State().unicodeRandom = std::make_unique<Engine::SeededRandom>(seed);
}

} // namespace Vexo::Extensions
