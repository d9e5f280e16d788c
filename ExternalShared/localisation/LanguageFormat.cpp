/*
 * Fills numbered placeholders in one pass from left to right and gives up without a result at the
 * first piece it cannot format. Inserted arguments are not scanned again, so braces inside an
 * argument stay plain text.
 */
#include "ExternalShared/localisation/LanguageFormat.h"

namespace LanguageFormat {

std::optional<std::string> TryFormat(std::string_view text, std::span<const std::string> args) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '}') {
            if (i + 1 < text.size() && text[i + 1] == '}') {
                result.push_back('}');
                ++i;
                continue;
            }
            return std::nullopt;
        }
        if (c != '{') {
            result.push_back(c);
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '{') {
            result.push_back('{');
            ++i;
            continue;
        }
        const std::size_t close = text.find('}', i + 1);
        if (close == std::string_view::npos) return std::nullopt;
        const std::string_view digits = text.substr(i + 1, close - i - 1);
        std::size_t index = 0;
        // The number must fill the whole space between the braces: "{0}" passes, while "{}", "{
        // 0}", "{0:N}" and "{-1}" are refused.
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
            index >= args.size())
            return std::nullopt;
        result += args[index];
        i = close;
    }
    return result;
}

} // namespace LanguageFormat
