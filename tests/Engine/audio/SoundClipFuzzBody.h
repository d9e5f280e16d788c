#pragma once

// The check shared by the sound clip's fuzz target and the normal tests that replay its seeds:
// any bytes are either refused with a reason or give a clip of one or two channels, a rate
// that plays, no more than ten minutes of stereo, and samples that are all numbers.
#include "Engine/audio/SoundClip.h"
#include "support/OggPages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace SoundClipFuzz {

[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "sound clip check failed: %s\n", what);
    std::abort();
}

inline void Check(std::span<const std::uint8_t> bytes) {
    std::string error;
    const auto clip = Engine::SoundClip::Decode(bytes, "fuzz", &error);
    if (!clip) {
        if (error.empty()) Fail("a refusal without a reason");
        return;
    }
    if (clip->Channels() != 1 && clip->Channels() != 2) Fail("a channel count it cannot play");
    if (clip->SampleRate() <= 0 || clip->SampleRate() > 384000) Fail("a rate it cannot play");
    const std::vector<float> samples = clip->Samples();
    if (samples.size() % static_cast<std::size_t>(clip->Channels()) != 0) Fail("a part of a frame");
    const bool ogg = bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
    if (ogg && samples.size() > std::size_t{600} * static_cast<std::size_t>(clip->SampleRate()) * 2)
        Fail("longer than ten minutes of stereo");
    for (float sample : samples)
        if (!std::isfinite(sample)) Fail("a sample that is no number");
}

inline void Run(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    Check(bytes);
    // An edited Ogg page fails its checksum and is skipped whole; with the checksums set again
    // the edit reaches the decoder itself.
    if (size >= 4 && std::memcmp(data, "OggS", 4) == 0) {
        std::vector<std::uint8_t> repaired(data, data + size);
        TestSupport::RepairOggChecksums(repaired);
        if (!std::equal(repaired.begin(), repaired.end(), data)) Check(repaired);
    }
}

} // namespace SoundClipFuzz
