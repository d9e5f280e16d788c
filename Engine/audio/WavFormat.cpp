/*
 * Builds the RIFF header field by field, writing each number low byte first through Put16 and
 * Put32, so the result does not depend on the machine's byte order.
 */
#include "Engine/audio/WavFormat.h"

#include <cstring>

namespace Engine {

namespace {
void Put32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}
void Put16(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}
} // namespace

std::array<std::uint8_t, 44> WavPcm16Header(int channels, int sampleRate, std::uint32_t dataBytes) {
    std::array<std::uint8_t, 44> header{};
    std::uint8_t* h = header.data();
    std::memcpy(h, "RIFF", 4);
    // Counts the bytes after this field, 36 of header plus the samples: 1000 data bytes give 1036.
    Put32(h + 4, dataBytes + 36);
    std::memcpy(h + 8, "WAVE", 4);
    std::memcpy(h + 12, "fmt ", 4);
    Put32(h + 16, 16);
    Put16(h + 20, 1);
    Put16(h + 22, static_cast<std::uint16_t>(channels));
    Put32(h + 24, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second: 44100 Hz stereo gives 176400, at 4 bytes a frame.
    Put32(h + 28, static_cast<std::uint32_t>(sampleRate) * static_cast<std::uint32_t>(channels) * 2u);
    Put16(h + 32, static_cast<std::uint16_t>(channels * 2));
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, dataBytes);
    return header;
}

} // namespace Engine
