/*
 * Reads the text of a bundle description into a name and an ordered list of rules, then works out
 * the settings a path gets. Parse splits lines into words and key=value options and appends a rule
 * for each line that does not name the bundle. SettingsFor starts from the defaults and lays the
 * matching rules over them in that same order, so the order of rules is part of the data.
 */
#include "tools/bundle/BundleDescription.h"

#include "Engine/core/NumberParse.h"
#include "tools/sources/SourceLines.h"


namespace Tools {

namespace {
// Empty parts are kept, so there is one part more than there are separators: "a,,b" gives "a", ""
// and "b", and empty text gives one empty part.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

bool Floats(std::string_view text, std::size_t count, float* out) {
    const std::vector<std::string> parts = Split(text, ',');
    if (parts.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        double value = 0.0;
        if (!Engine::TryParseDouble(parts[i], value)) return false;
        out[i] = static_cast<float>(value);
    }
    return true;
}
} // namespace

bool BundleRule::Matches(std::string_view path) const {
    // The slash keeps a folder rule off its siblings: "ui/" takes "ui/a.png" but not
    // "uikit/a.png". The empty test comes first because back() needs a character.
    if (!pattern.empty() && pattern.back() == '/') return path.starts_with(pattern);
    return path == pattern;
}

bool BundleDescription::Parse(std::string_view text, std::string& error) {
    for (const SourceLine& line : ReadSourceLines(text)) {
        const std::string where = line.Where();
        if (line.words[0] == "bundle") {
            if (line.words.size() != 2) {
                error = where + "bundle needs a name";
                return false;
            }
            name_ = line.words[1];
            continue;
        }
        BundleRule rule;
        rule.pattern = line.words[0];
        for (std::size_t i = 1; i < line.words.size(); ++i) {
            const std::string& option = line.words[i];
            std::string key, value;
            if (!SplitOption(option, key, value)) {
                error = where + "expected key=value, got \"" + option + "\"";
                return false;
            }
            float f[4];
            // A known key with a value it cannot take fails the other branches too, so "pivot=0.5"
            // or "ppu=0" ends in the error below. f is read only after Floats has filled it.
            if (key == "pivot" && Floats(value, 2, f)) {
                rule.pivot = Engine::Vector2{f[0], f[1]};
            } else if (key == "ppu" && Floats(value, 1, f) && f[0] > 0.0f) {
                rule.pixelsPerUnit = f[0];
            } else if (key == "border" && Floats(value, 4, f)) {
                rule.border = Engine::Vector4{f[0], f[1], f[2], f[3]};
            } else if (key == "labels" && !value.empty()) {
                rule.labels = Split(value, ',');
            } else {
                error = where + "cannot read \"" + option + "\"";
                return false;
            }
        }
        rules_.push_back(std::move(rule));
    }
    return true;
}

BundleSettings BundleDescription::SettingsFor(std::string_view path) const {
    BundleSettings settings;
    for (const BundleRule& rule : rules_) {
        if (!rule.Matches(path)) continue;
        // Only what a rule sets replaces earlier values: "ui/ ppu=50" followed by "ui/a.png
        // pivot=0,0" leaves ui/a.png with both. Labels are replaced as a whole list, not merged.
        if (rule.pivot) settings.pivot = *rule.pivot;
        if (rule.pixelsPerUnit) settings.pixelsPerUnit = *rule.pixelsPerUnit;
        if (rule.border) settings.border = *rule.border;
        if (rule.labels) settings.labels = *rule.labels;
    }
    return settings;
}

} // namespace Tools
