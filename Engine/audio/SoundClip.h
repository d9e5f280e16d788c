#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Engine {

class SoundStream;

// Sound data: interleaved samples (mono or stereo) at the clip's own rate, or, for a streamed
// clip, its Ogg Vorbis bytes, which each source that plays it decodes as it goes. 16-bit PCM is
// kept as it came, half the memory of floats, and read as the same floats it would decode to.
// Shared and never changed once made, so sources and caches hold it by shared pointer.
class SoundClip {
public:
    // Ogg Vorbis longer than this is streamed by `Load`; shorter sounds are decoded whole.
    static constexpr float kStreamAboveSeconds = 5.0f;
    static constexpr int kCheckDelaySeconds = 2;

    // As Decode, but an Ogg Vorbis stream longer than kStreamAboveSeconds stays compressed and
    // is decoded while it plays. Its pages and headers are checked here and its length is the
    // one its last page states; the whole stream is then decoded once on a thread of its own,
    // from `kCheckDelaySeconds` after the load (or at once when someone waits for it), so a
    // start neither waits for the music nor shares its processor with the check: audio data
    // found damaged there is logged as Decode words it and the clip turns silent (`Broken`).
    static std::shared_ptr<const SoundClip> Load(std::span<const std::uint8_t> bytes, std::string name,
                                                 std::string* error = nullptr);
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
    std::size_t Frames() const { return frames_; }
    float Length() const { return static_cast<float>(static_cast<double>(Frames()) / sampleRate_); }
    // The samples as floats, a copy (the mixer reads them in place); empty for a streamed clip.
    std::vector<float> Samples() const;
    // The float of one 16-bit PCM sample, in decoding and in mixing alike.
    static float FromPcm16(std::int16_t sample) { return static_cast<float>(sample) / 32768.0f; }
    // Where the samples are: floats, or 16-bit PCM (the other one empty; both for a streamed clip).
    std::span<const float> FloatSamples() const { return samples_; }
    std::span<const std::int16_t> Pcm16Samples() const { return pcm16_; }

    bool Streamed() const { return encoded_ != nullptr; }
    // True once the whole-stream check of a streamed clip has found it damaged; sources stop
    // playing it. Always false for a decoded clip.
    bool Broken() const { return check_ && check_->load(std::memory_order_acquire) == kBroken; }
    // Blocks until that check has ended (at once for a decoded clip).
    void WaitUntilChecked() const;

    // Stops the check of a streamed clip and waits for its thread.
    ~SoundClip();
    SoundClip(const SoundClip&) = delete;
    SoundClip& operator=(const SoundClip&) = delete;
    // A decoder of its own for one player of a streamed clip; none for a decoded clip.
    std::unique_ptr<SoundStream> OpenStream() const;

private:
    SoundClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
        : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), samples_(std::move(samples)),
          frames_(samples_.size() / static_cast<std::size_t>(channels_)) {}
    SoundClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> pcm16)
        : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), pcm16_(std::move(pcm16)),
          frames_(pcm16_.size() / static_cast<std::size_t>(channels_)) {}
    SoundClip(std::string name, int channels, int sampleRate, std::size_t frames,
              std::shared_ptr<const std::vector<std::uint8_t>> encoded);

    enum CheckState : int { kChecking, kSound, kBroken };

    // The check's thread starts at once and leaves its idle priority once something waits
    // for it.
    void HurryCheck() const;
    // What the check's thread waits on before it starts.
    struct CheckGate;

    static std::shared_ptr<const SoundClip> ReadOgg(std::span<const std::uint8_t> bytes, std::string name,
                                                    std::string* error, bool streamLong);

    std::string name_;
    int channels_;
    int sampleRate_;
    std::vector<float> samples_;
    std::vector<std::int16_t> pcm16_;
    std::size_t frames_;
    std::shared_ptr<const std::vector<std::uint8_t>> encoded_;
    // Shared with the checking thread, which outlives no clip: ending the clip stops and joins it.
    std::shared_ptr<std::atomic<int>> check_;
    std::shared_ptr<CheckGate> gate_;
    // Mutable: a waiting reader raises its priority.
    mutable std::jthread checker_;
};

} // namespace Engine
