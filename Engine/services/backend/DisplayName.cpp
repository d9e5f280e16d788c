#include "Engine/services/backend/DisplayName.h"

namespace Engine::Backend {

namespace {

// The next code point; false (and one byte skipped) for a broken, overlong or surrogate one.
bool Next(std::string_view text, std::size_t& at, char32_t& code) {
    const auto lead = static_cast<unsigned char>(text[at]);
    int extra = 0;
    if (lead < 0x80) {
        extra = 0;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
    } else {
        ++at;
        return false;
    }
    if (text.size() - at <= static_cast<std::size_t>(extra)) {
        ++at;
        return false;
    }
    code = extra == 0 ? lead : static_cast<char32_t>(lead & (0x3F >> extra));
    for (int i = 1; i <= extra; ++i) {
        const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80) {
            ++at;
            return false;
        }
        code = (code << 6) | (next & 0x3F);
    }
    static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (code < smallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++at;
        return false;
    }
    at += static_cast<std::size_t>(extra) + 1;
    return true;
}

void Append(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

} // namespace

std::string PlainDisplayName(std::string_view name) {
    std::string out;
    std::size_t kept = 0;
    for (std::size_t at = 0; at < name.size() && kept < kMaxDisplayNameLength;) {
        char32_t code = 0;
        if (!Next(name, at, code)) continue;
        if (code < 0x20 || (code >= 0x7F && code < 0xA0) || code == 0x2028 || code == 0x2029) continue;
        if (code == '<') code = 0x2039;
        if (code == '>') code = 0x203A;
        Append(out, code);
        ++kept;
    }
    return out;
}

} // namespace Engine::Backend
