/*
 * Turns a variant's stored text into the text to show and matches its target words against a build
 * target.
 */
#include "ExternalShared/localisation/LanguangeEntryText.h"

std::string LanguangeEntryText::TagText() const {
    if (!Text) return {};
    const std::string& text = *Text;
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has no partner and is kept. The stored four characters a,
        // backslash, n, b come out as three.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            result.push_back('\n');
            ++i;
        } else {
            result.push_back(text[i]);
        }
    }
    return result;
}

bool LanguangeEntryText::IsMeantFor(const std::string& target) const {
    if (!Targets) return false;
    for (const std::optional<std::string>& word : *Targets) {
        // Null words are passed over; an empty target is found in any other word.
        if (word && word->find(target) != std::string::npos) return true;
    }
    return false;
}
