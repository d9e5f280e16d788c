/*
 * Resolves a key to its text through LanguageManager and splits texts into rich-text runs. Nothing
 * is cached here, so a language change shows at the next read. Each derived method calls Value
 * once and works on that copy, which keeps its result consistent when a pattern key draws a
 * different text at every call.
 */
#include "ExternalShared/localisation/LanguageKey.h"

#include "Engine/core/Random.h"
#include "ExternalShared/localisation/LanguageManager.h"

#include <algorithm>

std::string LanguageKey::Value() const {
    const std::string_view text = key ? std::string_view(*key) : std::string_view();
    if (!pattern) return LanguageManager::Get(text);
    const std::vector<std::string>& texts = LanguageManager::GetPattern(text);
    if (texts.empty()) return {};
    return texts[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(texts.size())))];
}

std::string LanguageKey::ToString() const {
    std::string value = Value();
    if (!value.empty()) return value;
    return key ? *key : std::string();
}

int LanguageKey::LineCount() const {
    const std::string value = Value();
    return static_cast<int>(std::count(value.begin(), value.end(), '\n'));
}

std::string LanguageKey::Format(std::span<const std::string> args) const {
    // The key only names the text in the warning; what gets formatted is the value, for a pattern
    // key the text just drawn.
    return LanguageManager::FormatText(key ? std::string_view(*key) : std::string_view(), Value(), args);
}

LanguageKey::Elements LanguageKey::elements() const { return SplitRichText(Value(), "\n"); }

LanguageKey::Elements LanguageKey::FormatedElements(std::span<const std::string> args) const {
    return SplitRichText(Format(args), "\\n");
}

namespace {

std::vector<std::string> SplitLine(std::string_view line) {
    const std::size_t opens = static_cast<std::size_t>(std::count(line.begin(), line.end(), '<'));
    // Each "<" opens at most one tag with one ">" to close it, hence two slots per "<" and one for
    // the leading text: "a<b>c" gives "a", "", "c".
    std::vector<std::string> slots(2 * opens + 1);
    std::size_t slot = 0;
    std::string run;
    bool inTag = false;
    // Each "<" and each ">" that closes one advances one slot, so the walk never passes the
    // last one; the check keeps it so whatever the text.
    const auto store = [&] {
        if (slot < slots.size()) slots[slot] = std::move(run);
        run.clear();
    };
    for (const char c : line) {
        if (c == '<') {
            if (!inTag) store();
            run.clear();
            ++slot;
            inTag = true;
        } else if (c == '>' && inTag) {
            run.clear();
            ++slot;
            inTag = false;
        } else {
            run.push_back(c);
        }
    }
    // A tag still open at the end of the line is dropped with its content: "a<b" gives "a", "",
    // "".
    if (!inTag) store();
    return slots;
}

} // namespace

LanguageKey::Elements LanguageKey::SplitRichText(const std::string& text, std::string_view lineBreak) {
    Elements lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(lineBreak, start);
        const std::string_view line =
            std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Added before the end check, so an empty text still gives one line with one empty slot,
        // and a trailing break adds another such line.
        lines.push_back(SplitLine(line));
        if (end == std::string::npos) break;
        start = end + lineBreak.size();
    }
    return lines;
}
