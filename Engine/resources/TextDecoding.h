#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace Engine {

// Bytes of a text asset to UTF-8, by byte-order mark: EF BB BF UTF-8, FF FE 00 00 UTF-32 LE,
// 00 00 FE FF UTF-32 BE, FF FE UTF-16 LE, FE FF UTF-16 BE; no mark means UTF-8. The mark is
// dropped; a lone surrogate, a code point out of range or a cut-off last unit becomes U+FFFD.
std::string DecodeTextAsset(std::span<const std::uint8_t> bytes);

} // namespace Engine
