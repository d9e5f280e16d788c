#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

// One player's decoder of a streamed clip: it decodes the clip's Ogg Vorbis bytes, kept in
// memory by the clip, a block at a time as the mixer asks for frames, so a long piece of music
// costs a block of samples while it plays instead of its whole decoded length. The buffers are
// made when the stream opens; reading on and going back to a frame reuse them.
class SoundStream {
public:
    // None when the bytes do not open as mono or stereo Ogg Vorbis.
    static std::unique_ptr<SoundStream> Open(std::shared_ptr<const std::vector<std::uint8_t>> bytes);
    ~SoundStream();
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    int Channels() const { return channels_; }
    // The samples of frame `index` (Channels() of them), decoded on from the last frame asked
    // for, or after a seek when `index` lies behind it or far ahead. None past the end of the
    // stream or where its data is damaged. Valid until the next call.
    const float* Frame(std::uint64_t index);
    // The first frame's samples, kept apart so a loop's last frame blends into them without
    // going back in the stream. Silence for a stream without frames.
    const float* FirstFrame() const { return first_; }

private:
    struct Decoder;

    SoundStream(std::unique_ptr<Decoder> decoder, int channels);
    bool DecodeBlock();
    bool SeekTo(std::uint64_t index);

    std::unique_ptr<Decoder> decoder_;
    int channels_;
    std::vector<float> block_;
    std::uint64_t blockStart_ = 0;
    std::size_t blockFrames_ = 0;
    bool ended_ = false;
    float first_[2] = {0.0f, 0.0f};
};

} // namespace Engine
