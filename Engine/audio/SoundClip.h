#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Decoded sound data: interleaved float samples (mono or stereo) at the clip's own rate.
// Shared and never changed once made, so sources and caches hold it by shared pointer.
class SoundClip {
public:
    // Sniffs the bytes: "RIFF" is read as WAV, "OggS" as Ogg Vorbis. None with `error` set
    // (when given) for anything else or anything malformed.
    static std::shared_ptr<const SoundClip> Decode(std::span<const std::uint8_t> bytes, std::string name,
                                                   std::string* error = nullptr);
    // 8/16-bit PCM and 32-bit float, mono or stereo; float samples that are no number are silence.
    static std::shared_ptr<const SoundClip> DecodeWav(std::span<const std::uint8_t> bytes, std::string name,
                                                      std::string* error = nullptr);
    // One whole stream (no chains, ending on its last page) of mono or stereo Vorbis up to
    // 192 kHz, no longer than 10 minutes of stereo at its rate.
    static std::shared_ptr<const SoundClip> DecodeOgg(std::span<const std::uint8_t> bytes, std::string name,
                                                      std::string* error = nullptr);
    // Samples made in code (tests, tones). None for a channel count other than 1 or 2, a rate
    // that is not positive, or a sample count that is not whole frames.
    static std::shared_ptr<const SoundClip> FromSamples(std::string name, int channels, int sampleRate,
                                                        std::vector<float> samples);

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    std::size_t Frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    float Length() const { return static_cast<float>(static_cast<double>(Frames()) / sampleRate_); }
    std::span<const float> Samples() const { return samples_; }

private:
    SoundClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
        : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), samples_(std::move(samples)) {
    }

    std::string name_;
    int channels_;
    int sampleRate_;
    std::vector<float> samples_;
};

} // namespace Engine
