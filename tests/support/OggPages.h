#pragma once

// Ogg files edited in memory for tests: where their pages start, and their page checksums set
// again after an edit, so a changed byte reaches the decoder instead of being dropped with its
// page.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace TestSupport {

// The offset of every whole page, in order; the walk stops at the first piece that is not one.
inline std::vector<std::size_t> OggPageStarts(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::size_t> starts;
    std::size_t at = 0;
    while (bytes.size() - at >= 27 && std::memcmp(bytes.data() + at, "OggS", 4) == 0) {
        const std::size_t segments = bytes[at + 26];
        if (bytes.size() - at - 27 < segments) break;
        std::size_t size = 27 + segments;
        for (std::size_t i = 0; i < segments; ++i)
            size += bytes[at + 27 + i];
        if (bytes.size() - at < size) break;
        starts.push_back(at);
        at += size;
    }
    return starts;
}

// The format's CRC-32 (polynomial 0x04C11DB7, not reflected, starting from 0).
inline std::uint32_t OggChecksum(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= static_cast<std::uint32_t>(data[i]) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

inline void RepairOggChecksums(std::vector<std::uint8_t>& bytes) {
    const std::vector<std::size_t> starts = OggPageStarts(bytes);
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::size_t at = starts[i];
        std::size_t size = 27 + bytes[at + 26];
        for (std::size_t s = 0; s < bytes[at + 26]; ++s)
            size += bytes[at + 27 + s];
        std::memset(bytes.data() + at + 22, 0, 4);
        const std::uint32_t crc = OggChecksum(bytes.data() + at, size);
        for (int b = 0; b < 4; ++b)
            bytes[at + 22 + b] = static_cast<std::uint8_t>(crc >> (8 * b));
    }
}

// The first `count` pages of a whole file, the last of them marked as the stream's end: a short
// sound of the same kind.
inline std::vector<std::uint8_t> FirstOggPages(const std::vector<std::uint8_t>& bytes, std::size_t count) {
    const std::vector<std::size_t> starts = OggPageStarts(bytes);
    if (count == 0 || count > starts.size()) return bytes;
    const std::size_t end = count < starts.size() ? starts[count] : bytes.size();
    std::vector<std::uint8_t> out(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(end));
    out[starts[count - 1] + 5] |= 0x04;
    RepairOggChecksums(out);
    return out;
}

} // namespace TestSupport
