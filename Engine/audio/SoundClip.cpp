/*
 * Turns sound file bytes into clips, choosing the reader by the first four bytes, and parses WAV
 * itself. The WAV path first walks the chunks, noting the format and the data, then checks the
 * format, and only then converts samples. 16-bit data stays as integers until `Samples` converts
 * it, while 8-bit and float data become floats at once. Failures return null with a message,
 * except in `FromSamples`, which only returns null.
 */
#include "Engine/audio/SoundClip.h"

#include "Engine/audio/SoundClipParts.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace Engine {

namespace {

using SoundClipParts::Audible;
using SoundClipParts::Fail;
using SoundClipParts::kMaxRate;

// Puts the little-endian value together byte by byte, so it works at any alignment and on any
// processor's byte order.
std::uint32_t Read32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}
std::uint16_t Read16(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | at[1] << 8); }

struct WavFormat {
    int tag = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
};

} // namespace

std::shared_ptr<const SoundClip> SoundClip::Decode(std::span<const std::uint8_t> bytes, std::string name,
                                                   std::string* error) {
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0)
        return DecodeWav(bytes, std::move(name), error);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0)
        return DecodeOgg(bytes, std::move(name), error);
    return Fail(error, "Sound '" + name + "': neither a WAV nor an Ogg Vorbis file");
}

std::shared_ptr<const SoundClip> SoundClip::Load(std::span<const std::uint8_t> bytes, std::string name,
                                                 std::string* error) {
    // Only Ogg data can end up streamed; a WAV is decoded whole however long it is.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0)
        return ReadOgg(bytes, std::move(name), error, true);
    return Decode(bytes, std::move(name), error);
}

std::shared_ptr<const SoundClip> SoundClip::DecodeWav(std::span<const std::uint8_t> bytes, std::string name,
                                                      std::string* error) {
    const std::string what = "WAV '" + name + "': ";
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Fail(error, what + "not a RIFF/WAVE file");
    std::optional<WavFormat> format;
    std::span<const std::uint8_t> data;
    bool haveData = false;
    std::size_t at = 12;
    // `at` never passes the end, so the subtraction cannot wrap. Fewer than 8 trailing bytes
    // cannot hold a chunk header and are ignored.
    while (bytes.size() - at >= 8) {
        const std::uint8_t* chunk = bytes.data() + at;
        const std::uint32_t size = Read32(chunk + 4);
        const std::size_t left = bytes.size() - at - 8;
        if (size > left) return Fail(error, what + "a chunk runs past the end of the file");
        const std::uint8_t* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) return Fail(error, what + "format chunk too short");
            WavFormat f;
            f.tag = Read16(body);
            f.channels = Read16(body + 2);
            // Capped so that a huge rate stays positive as an int and is refused by the rate check
            // below.
            f.rate = static_cast<int>(std::min<std::uint32_t>(Read32(body + 4), 0x7fffffffu));
            f.bits = Read16(body + 14);
            // The extensible form names the real format in its sub-format's first two bytes.
            if (f.tag == 0xFFFE) {
                if (size < 40) return Fail(error, what + "extensible format chunk too short");
                f.tag = Read16(body + 24);
            }
            // A later format chunk replaces an earlier one, whereas the first data chunk is kept.
            // Both are judged after the loop, so their order in the file does not matter.
            format = f;
        } else if (std::memcmp(chunk, "data", 4) == 0 && !haveData) {
            data = std::span<const std::uint8_t>(body, size);
            haveData = true;
        }
        // Chunks are padded to an even length: a size of 5 advances by 8 + 5 + 1 = 14. When the
        // last pad byte is absent, this would step one past the end, hence the clamp.
        at += 8 + static_cast<std::size_t>(size) + (size & 1u);
        if (at > bytes.size()) at = bytes.size();
    }
    if (!format) return Fail(error, what + "no format chunk");
    if (!haveData) return Fail(error, what + "no data chunk");
    const WavFormat f = *format;
    if (f.channels != 1 && f.channels != 2)
        return Fail(error, what + std::to_string(f.channels) + " channels (mono or stereo only)");
    if (f.rate <= 0 || f.rate > kMaxRate) return Fail(error, what + "sample rate " + std::to_string(f.rate));
    const bool pcm = f.tag == 1 && (f.bits == 8 || f.bits == 16);
    const bool fl = f.tag == 3 && f.bits == 32;
    if (!pcm && !fl)
        return Fail(error, what + "format " + std::to_string(f.tag) + " with " + std::to_string(f.bits) +
                               " bits (8/16-bit PCM and 32-bit float only)");
    const std::size_t width = static_cast<std::size_t>(f.bits / 8);
    const std::size_t frameBytes = width * static_cast<std::size_t>(f.channels);
    // Drops an incomplete last frame: 10 bytes of 16-bit stereo make 10 / 4 = 2 frames, so 4
    // samples.
    const std::size_t count = data.size() / frameBytes * static_cast<std::size_t>(f.channels);
    const std::uint8_t* in = data.data();
    if (f.bits == 16) {
        std::vector<std::int16_t> pcm16(count);
        for (std::size_t i = 0; i < count; ++i, in += width)
            pcm16[i] = static_cast<std::int16_t>(Read16(in));
        return std::shared_ptr<const SoundClip>(
            new SoundClip(std::move(name), f.channels, f.rate, std::move(pcm16)));
    }
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i, in += width) {
        if (f.bits == 8) {
            // 8-bit WAV is unsigned with silence at 128: 0 becomes -1 and 255 about 0.992.
            samples[i] = (static_cast<float>(in[0]) - 128.0f) / 128.0f;
        } else {
            // The float's bits are copied from an integer, as the bytes may not be aligned for a
            // float.
            const std::uint32_t raw = Read32(in);
            float value;
            std::memcpy(&value, &raw, 4);
            samples[i] = Audible(value);
        }
    }
    return std::shared_ptr<const SoundClip>(
        new SoundClip(std::move(name), f.channels, f.rate, std::move(samples)));
}

std::vector<float> SoundClip::Samples() const {
    // A clip fills at most one of the two vectors, so without 16-bit data the floats are the
    // answer, even when empty.
    if (pcm16_.empty()) return samples_;
    std::vector<float> samples(pcm16_.size());
    std::transform(pcm16_.begin(), pcm16_.end(), samples.begin(), &FromPcm16);
    return samples;
}

std::shared_ptr<const SoundClip> SoundClip::FromSamples(std::string name, int channels, int sampleRate,
                                                        std::vector<float> samples) {
    // The channel count is tested first, which keeps the remainder from dividing by zero.
    if ((channels != 1 && channels != 2) || sampleRate <= 0 ||
        samples.size() % static_cast<std::size_t>(channels))
        return nullptr;
    return std::shared_ptr<const SoundClip>(
        new SoundClip(std::move(name), channels, sampleRate, std::move(samples)));
}

} // namespace Engine
