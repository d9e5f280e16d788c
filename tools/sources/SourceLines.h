#pragma once

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace Tools {

// One line of a compact source file under Assets/, split into words.
struct SourceLine {
    int number = 0;
    std::vector<std::string> words;

    std::string Where() const { return "line " + std::to_string(number) + ": "; }
};

// The lines that hold words. A '#' at the start of a line or after a space starts a comment
// (so "#ff9f43" inside a word is a colour, not a comment).
inline std::vector<SourceLine> ReadSourceLines(std::string_view text) {
    std::vector<SourceLine> lines;
    int number = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        ++number;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
                line = line.substr(0, i);
                break;
            }
        }
        SourceLine parsed{number, {}};
        std::size_t at = 0;
        while (at < line.size()) {
            while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at]))) ++at;
            std::size_t stop = at;
            while (stop < line.size() && !std::isspace(static_cast<unsigned char>(line[stop]))) ++stop;
            if (stop > at) parsed.words.emplace_back(line.substr(at, stop - at));
            at = stop;
        }
        if (!parsed.words.empty()) lines.push_back(std::move(parsed));
        start = end + 1;
    }
    return lines;
}

// "key=value" into its two halves; false for a word without '='.
inline bool SplitOption(const std::string& word, std::string& key, std::string& value) {
    const std::size_t equals = word.find('=');
    if (equals == std::string::npos) return false;
    key = word.substr(0, equals);
    value = word.substr(equals + 1);
    return true;
}

} // namespace Tools
