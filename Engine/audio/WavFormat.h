#pragma once

#include <array>
#include <cstdint>

namespace Engine {

// The 44-byte header of a plain 16-bit PCM WAV file, for `dataBytes` bytes of samples.
std::array<std::uint8_t, 44> WavPcm16Header(int channels, int sampleRate, std::uint32_t dataBytes);

} // namespace Engine
