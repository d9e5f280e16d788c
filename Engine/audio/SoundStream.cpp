#include "Engine/audio/SoundStream.h"

#include "Engine/audio/OggMemory.h"
#include "Engine/audio/SoundClipParts.h"

#include <algorithm>

namespace Engine {

namespace {

// Frames per decoded block: one long Vorbis window at the most.
constexpr long kBlockFrames = 4096;
// A frame this far past the decoded block is reached by a seek rather than by decoding on.
constexpr std::uint64_t kSeekAhead = 8 * kBlockFrames;

} // namespace

struct SoundStream::Decoder {
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    OggMemory::Source source;
    OggVorbis_File file{};
    // A failed open clears the file itself; only an opened one is cleared here.
    bool opened = false;

    ~Decoder() {
        if (opened) ov_clear(&file);
    }
};

SoundStream::SoundStream(std::unique_ptr<Decoder> decoder, int channels)
    : decoder_(std::move(decoder)), channels_(channels),
      block_(static_cast<std::size_t>(kBlockFrames) * static_cast<std::size_t>(channels)) {}

SoundStream::~SoundStream() = default;

std::unique_ptr<SoundStream> SoundStream::Open(std::shared_ptr<const std::vector<std::uint8_t>> bytes) {
    if (!bytes) return nullptr;
    auto decoder = std::make_unique<Decoder>();
    decoder->bytes = std::move(bytes);
    decoder->source.bytes = *decoder->bytes;
    decoder->opened =
        ov_open_callbacks(&decoder->source, &decoder->file, nullptr, 0, OggMemory::Callbacks()) == 0;
    if (!decoder->opened) return nullptr;
    const vorbis_info* info = ov_info(&decoder->file, -1);
    if (info == nullptr || (info->channels != 1 && info->channels != 2)) return nullptr;
    std::unique_ptr<SoundStream> stream(new SoundStream(std::move(decoder), info->channels));
    // Decoding the first block now also sizes the library's buffers, so playing makes none.
    if (const float* first = stream->Frame(0)) std::copy(first, first + stream->channels_, stream->first_);
    return stream;
}

const float* SoundStream::Frame(std::uint64_t index) {
    const std::uint64_t blockEnd = blockStart_ + blockFrames_;
    if (index < blockStart_ || index >= blockEnd + kSeekAhead) {
        if (!SeekTo(index)) return nullptr;
    }
    while (index >= blockStart_ + blockFrames_) {
        if (!DecodeBlock()) return nullptr;
    }
    return block_.data() + (index - blockStart_) * static_cast<std::uint64_t>(channels_);
}

bool SoundStream::DecodeBlock() {
    if (ended_) return false;
    float** pcm = nullptr;
    int link = 0;
    const long frames = ov_read_float(&decoder_->file, &pcm, kBlockFrames, &link);
    blockStart_ += blockFrames_;
    blockFrames_ = 0;
    if (frames <= 0) {
        // The end, or damaged data: the stream stays ended until it goes back.
        ended_ = true;
        return false;
    }
    for (long f = 0; f < frames; ++f)
        for (int c = 0; c < channels_; ++c)
            block_[static_cast<std::size_t>(f) * static_cast<std::size_t>(channels_) +
                   static_cast<std::size_t>(c)] = SoundClipParts::Audible(pcm[c][f]);
    blockFrames_ = static_cast<std::size_t>(frames);
    return true;
}

bool SoundStream::SeekTo(std::uint64_t index) {
    blockStart_ = index;
    blockFrames_ = 0;
    ended_ = ov_pcm_seek(&decoder_->file, static_cast<ogg_int64_t>(index)) != 0;
    return !ended_;
}

} // namespace Engine
