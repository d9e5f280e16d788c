#include "Engine/services/backend/DisplayName.h"

#include "Engine/core/Utf.h"

namespace Engine::Backend {

std::string PlainDisplayName(std::string_view name) {
    std::string out;
    std::size_t kept = 0;
    for (std::size_t at = 0; at < name.size() && kept < kMaxDisplayNameLength;) {
        char32_t code = Utf::DecodeNext(name, at);
        // Broken text, controls and line separators have no place on a ranking row.
        if (code == Utf::ReplacementCharacter || code < 0x20 || (code >= 0x7F && code < 0xA0) ||
            code == 0x2028 || code == 0x2029)
            continue;
        if (code == '<') code = 0x2039;
        if (code == '>') code = 0x203A;
        Utf::AppendUtf8(out, code);
        ++kept;
    }
    return out;
}

} // namespace Engine::Backend
