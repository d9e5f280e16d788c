#pragma once

#include "ExternalShared/localisation/LanguageFormat.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

// A reference to a text of the language table, as components and data assets hold it. With
// `pattern` set the key is a pattern, and the value is a random text among the keys that
// contain it.
class LanguageKey {
public:
    using Elements = std::vector<std::vector<std::string>>;

    bool pattern = false;
    std::optional<std::string> key;

    LanguageKey() = default;
    explicit LanguageKey(std::string text) : key(std::move(text)) {}

    const std::optional<std::string>& Key() const { return key; }
    void Key(std::optional<std::string> text) { key = std::move(text); }

    // The looked-up text: the key's text or the key itself; for a pattern one of its texts,
    // drawn anew at every read, or the empty text when no key contains it.
    std::string Value() const;
    explicit operator std::string() const { return Value(); }
    // The value, or the key when the value is empty.
    std::string ToString() const;
    bool IsEmpty() const { return !key || key->empty(); }
    // Line breaks in the value.
    int LineCount() const;
    // The value with "{0}", "{1}", ... replaced; a value that cannot be formatted is returned
    // as it is, with a log line.
    std::string Format(std::span<const std::string> args) const;
    template <class... Args>
    requires(sizeof...(Args) > 0) std::string Format(const Args&... args)
    const {
        const std::string texts[] = {LanguageFormat::Argument(args)...};
        return Format(std::span<const std::string>(texts));
    }

    // Rich-text runs of the value, one slot array per line (lines split at line breaks): text
    // runs in the even slots, tags left out. A ">" that no "<" opened is plain text.
    Elements elements() const;
    // The same for the formatted value, whose lines are split at backslash-n pairs.
    Elements FormatedElements(std::span<const std::string> args) const;

    // The rich-text splitting of one text whose lines are split at `lineBreak`.
    static Elements SplitRichText(const std::string& text, std::string_view lineBreak);
};
