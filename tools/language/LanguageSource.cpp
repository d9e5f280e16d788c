/*
 * Reads a line-based text source into a table of language entries, noting a bad line with its file
 * and number and going on with the next. ParseSource hands each line to a Parser, which either
 * changes the current language or adds a row under it. Entries go to the table in the caller's
 * result, which must be set beforehand, so several sources can fill one table. CheckRequiredKeys
 * is a separate pass over a filled table.
 */
#include "tools/language/LanguageSource.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <utility>

namespace LanguageTool {

namespace {

constexpr std::array<std::string_view, 18> kRequiredKeys = {
    // Named by the generated accessors.
    "cancel", "endless_mode", "music", "options", "play", "score", "sound", "yes", "your_best",
    // The progress label of scene changes and data singletons.
    "loading",
    // The pause panel's buttons, named by the colour database's button definitions.
    "exit", "restart", "continue", "revive",
    // The option panel's page titles.
    "settings", "skin", "accessories", "background"};

// Returns a view into the argument's text, not a copy. Dropping '\r' matters because lines are
// split at '\n' alone, so CRLF files would otherwise keep it at the end of each text.
std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// A run of blanks counts as one separator, so no word is empty, and blank text gives an empty
// list.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (true) {
        start = text.find_first_not_of(" \t", start);
        if (start == std::string_view::npos) break;
        std::size_t end = text.find_first_of(" \t", start);
        if (end == std::string_view::npos) end = text.size();
        words.push_back(text.substr(start, end - start));
        start = end;
    }
    return words;
}

// Compares ASCII ranges, so the result doesn't depend on the locale and accented letters are
// refused.
bool IsKey(std::string_view key) {
    return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '.' || c == '-';
    });
}

// Holds what carries over from line to line of one source. The raw pointers in rows stay valid
// while the table grows, because the table owns its entries through shared_ptr and only those
// pointers are moved.
struct Parser {
    std::string_view fileName;
    SourceResult& result;
    std::string language;
    int languageId = 0;
    // Rows of the current language by key, to add variants and find repeats.
    std::map<std::string, LanguageEntry*, std::less<>> rows;
    int lineNumber = 0;

    void Fail(const std::string& message) {
        result.errors.push_back(std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + message);
    }

    void StartLanguage(std::string_view rest) {
        const std::vector<std::string_view> words = Words(rest);
        int id = 0;
        if (words.size() != 2 ||
            std::from_chars(words[1].data(), words[1].data() + words[1].size(), id).ptr !=
                words[1].data() + words[1].size()) {
            Fail("expected \"language <name> <number>\"");
            return;
        }
        language = std::string(words[0]);
        languageId = id;
        rows.clear();
        // Picks up what the table already has for this language, for example from an earlier
        // source, so repeats are found and variants attached across sources.
        for (const std::shared_ptr<LanguageEntry>& entry : result.table->Entries) {
            if (entry->Language == language) rows.emplace(*entry->ID, entry.get());
        }
    }

    void AddRow(std::string_view line) {
        // Only the first '=' divides the line, so the text may contain more: "a = b = c" gives the
        // key "a" and the text "b = c".
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            Fail("expected \"<key> = <text>\"");
            return;
        }
        std::string_view head = Trim(line.substr(0, equals));
        const std::string_view text = Trim(line.substr(equals + 1));
        std::vector<std::string_view> targets;
        // For "play [one two] = Go" the head is "play [one two]"; the targets become "one" and
        // "two" and the head shrinks to "play". The head is already trimmed, so blanks between ']'
        // and '=' do no harm.
        if (const std::size_t open = head.find('['); open != std::string_view::npos) {
            const std::size_t close = head.find(']', open);
            if (close == std::string_view::npos || close + 1 != head.size()) {
                Fail("a target list is \"[word word]\" right before \"=\"");
                return;
            }
            targets = Words(head.substr(open + 1, close - open - 1));
            if (targets.empty()) {
                Fail("an empty target list");
                return;
            }
            head = Trim(head.substr(0, open));
        }
        if (!IsKey(head)) {
            Fail("\"" + std::string(head) + "\" is not a key (letters, digits, \"_\", \".\", \"-\")");
            return;
        }
        if (language.empty()) {
            Fail("a row before the first \"language\" line");
            return;
        }
        auto text_record = std::make_shared<LanguangeEntryText>();
        text_record->Text = std::string(text);
        // Left unset for a plain text, which is what tells it from a variant.
        if (!targets.empty()) text_record->Targets.emplace(targets.begin(), targets.end());

        const auto found = rows.find(head);
        if (found == rows.end()) {
            if (!targets.empty()) {
                Fail("\"" + std::string(head) + "\" needs its plain text before a variant");
                return;
            }
            auto entry = std::make_shared<LanguageEntry>();
            entry->Language = language;
            entry->LanguageID = languageId;
            entry->ID = std::string(head);
            // Only a plain text gets this far, so it is the first in an entry's list and variants
            // follow in source order.
            entry->PlatformDependentTexts.emplace().push_back(std::move(text_record));
            // The pointer has to be taken before the move below, which leaves the local entry
            // null.
            rows.emplace(std::string(head), entry.get());
            result.table->Entries.push_back(std::move(entry));
            return;
        }
        // Since rows covers the current language alone, the same key in another language is no
        // repeat.
        if (targets.empty()) {
            Fail("\"" + std::string(head) + "\" is given twice in " + language);
            return;
        }
        found->second->PlatformDependentTexts->push_back(std::move(text_record));
    }

    void Line(std::string_view raw) {
        const std::string_view line = Trim(raw);
        if (line.empty() || line.front() == '#') return;
        // The blank after the word is part of the test, so a key such as "language_name" is still
        // read as a row.
        if (line.starts_with("language ") || line.starts_with("language\t")) {
            StartLanguage(line.substr(8));
        } else {
            AddRow(line);
        }
    }
};

} // namespace

void ParseSource(std::string_view text, std::string_view fileName, SourceResult& result) {
    Parser parser{fileName, result, {}, 0, {}, 0};
    // A UTF-8 byte order mark would otherwise stick to the first word and spoil the first line.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::size_t start = 0;
    // The test includes equality, so text ending in a newline yields one last empty line, which
    // Line ignores. Without a final newline, start ends at size + 1 and the loop stops.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        ++parser.lineNumber;
        parser.Line(text.substr(start, end - start));
        start = end + 1;
    }
}

std::span<const std::string_view> RequiredKeys() { return kRequiredKeys; }

// Looks at one language and reports each key it lacks. Null entries are passed over, and an entry
// counts even when its text is empty, since only the language and the ID are compared.
void CheckRequiredKeys(const LanguageManager& table, std::string_view language,
                       std::vector<std::string>& errors) {
    for (const std::string_view key : kRequiredKeys) {
        const bool present = std::any_of(table.Entries.begin(), table.Entries.end(), [&](const auto& entry) {
            return entry && entry->Language == language && entry->ID == key;
        });
        if (!present)
            errors.push_back(std::string(language) + " has no text for \"" + std::string(key) + "\"");
    }
}

} // namespace LanguageTool
