#include "ExternalShared/media/BundleGuid.h"

#include <cstdint>

namespace Vexo {

namespace {
// FNV-1a over the bytes, then a 64-bit finaliser so that nearby paths spread over all bits.
std::uint64_t Hash(std::string_view text, std::uint64_t basis) {
    std::uint64_t h = basis;
    for (char c : text) {
        h ^= static_cast<std::uint8_t>(c == '\\' ? '/' : c);
        h *= 0x100000001b3ull;
    }
    h ^= h >> 30;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 27;
    h *= 0x94d049bb133111ebull;
    h ^= h >> 31;
    return h;
}

void AppendHex(std::string& out, std::uint64_t value) {
    static constexpr char Digits[] = "0123456789abcdef";
    for (int shift = 60; shift >= 0; shift -= 4) out.push_back(Digits[(value >> shift) & 0xF]);
}
} // namespace

std::string BundleGuid::FromSourcePath(std::string_view sourcePath) {
    std::string guid;
    guid.reserve(32);
    AppendHex(guid, Hash(sourcePath, 0xcbf29ce484222325ull));
    AppendHex(guid, Hash(sourcePath, 0x84222325cbf29ce4ull));
    return guid;
}

} // namespace Vexo
