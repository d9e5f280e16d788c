#pragma once

// WAV files built in memory for tests: any format tag, width and channel count, so readers can
// be fed good files and the malformed ones they must refuse.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace TestSupport {

inline void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// A RIFF/WAVE file with one "fmt " chunk and one "data" chunk holding `data` as given.
inline std::vector<std::uint8_t> WavFile(int formatTag, int channels, int rate, int bits,
                                         const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out;
    out.reserve(44 + data.size());
    PutTag(out, "RIFF");
    PutLe(out, static_cast<std::uint32_t>(36 + data.size()), 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLe(out, 16, 4);
    PutLe(out, static_cast<std::uint32_t>(formatTag), 2);
    PutLe(out, static_cast<std::uint32_t>(channels), 2);
    PutLe(out, static_cast<std::uint32_t>(rate), 4);
    PutLe(out, static_cast<std::uint32_t>(rate * channels * bits / 8), 4);
    PutLe(out, static_cast<std::uint32_t>(channels * bits / 8), 2);
    PutLe(out, static_cast<std::uint32_t>(bits), 2);
    PutTag(out, "data");
    PutLe(out, static_cast<std::uint32_t>(data.size()), 4);
    for (std::uint8_t b : data)
        out.push_back(b);
    return out;
}

inline std::vector<std::uint8_t> Pcm16(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> out;
    for (std::int16_t s : samples)
        PutLe(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

inline std::vector<std::uint8_t> Float32(const std::vector<float>& samples) {
    std::vector<std::uint8_t> out;
    for (float s : samples) {
        std::uint32_t raw;
        std::memcpy(&raw, &s, 4);
        PutLe(out, raw, 4);
    }
    return out;
}

// Reads a little-endian field of a WAV (or any) byte buffer.
inline std::uint32_t ReadLe(const std::vector<std::uint8_t>& bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i)
        value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
    return value;
}

} // namespace TestSupport
