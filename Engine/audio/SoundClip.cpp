#include "Engine/audio/SoundClip.h"

// Only the callbacks made here are used; the header's own would be unused statics.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

namespace Engine {

namespace {

constexpr int kMaxRate = 384000;
// Longer music than this is no clip the game plays, and past it decoding takes memory the
// device does not have.
constexpr int kMaxOggSeconds = 600;
// Compressed music above this rate is no sound the game ships, and it would make the length
// limit above a matter of gigabytes.
constexpr long kMaxOggRate = 192000;

std::shared_ptr<const SoundClip> Fail(std::string* error, std::string message) {
    if (error != nullptr) *error = std::move(message);
    return nullptr;
}

// Samples that are no number play as silence rather than poisoning the mix.
float Audible(float value) { return std::isfinite(value) ? value : 0.0f; }

// The decoder reads the file's bytes from memory through these.
struct MemorySource {
    std::span<const std::uint8_t> bytes;
    std::size_t at;
};

std::size_t ReadMemory(void* into, std::size_t size, std::size_t count, void* from) {
    auto* source = static_cast<MemorySource*>(from);
    if (size == 0) return 0;
    const std::size_t left = source->bytes.size() - source->at;
    const std::size_t items = std::min(count, left / size);
    std::memcpy(into, source->bytes.data() + source->at, items * size);
    source->at += items * size;
    return items;
}

int SeekMemory(void* from, ogg_int64_t offset, int whence) {
    auto* source = static_cast<MemorySource*>(from);
    const auto size = static_cast<ogg_int64_t>(source->bytes.size());
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(source->at);
    else if (whence == SEEK_END) base = size;
    else if (whence != SEEK_SET) return -1;
    if (offset < -base || offset > size - base) return -1;
    source->at = static_cast<std::size_t>(base + offset);
    return 0;
}

long TellMemory(void* from) { return static_cast<long>(static_cast<MemorySource*>(from)->at); }

ov_callbacks MemoryCallbacks() {
    ov_callbacks callbacks{};
    callbacks.read_func = &ReadMemory;
    callbacks.seek_func = &SeekMemory;
    callbacks.close_func = nullptr;
    callbacks.tell_func = &TellMemory;
    return callbacks;
}

// True when the bytes are whole Ogg pages up to one marked as the stream's last: a file cut
// off anywhere would otherwise play as a shorter sound without a word.
bool EndsWithLastPage(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kHeader = 27;
    constexpr std::uint8_t kLastPage = 0x04;
    std::size_t at = 0;
    bool last = false;
    while (at < bytes.size()) {
        const std::size_t left = bytes.size() - at;
        if (left < kHeader || std::memcmp(bytes.data() + at, "OggS", 4) != 0) return false;
        const std::size_t segments = bytes[at + 26];
        if (left < kHeader + segments) return false;
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i)
            body += bytes[at + kHeader + i];
        if (left - kHeader - segments < body) return false;
        last = (bytes[at + 5] & kLastPage) != 0;
        at += kHeader + segments + body;
    }
    return last;
}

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
            f.rate = static_cast<int>(std::min<std::uint32_t>(Read32(body + 4), 0x7fffffffu));
            f.bits = Read16(body + 14);
            // The extensible form names the real format in its sub-format's first two bytes.
            if (f.tag == 0xFFFE) {
                if (size < 40) return Fail(error, what + "extensible format chunk too short");
                f.tag = Read16(body + 24);
            }
            format = f;
        } else if (std::memcmp(chunk, "data", 4) == 0 && !haveData) {
            data = std::span<const std::uint8_t>(body, size);
            haveData = true;
        }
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
    const std::size_t count = data.size() / frameBytes * static_cast<std::size_t>(f.channels);
    std::vector<float> samples(count);
    const std::uint8_t* in = data.data();
    for (std::size_t i = 0; i < count; ++i, in += width) {
        if (f.bits == 8) {
            samples[i] = (static_cast<float>(in[0]) - 128.0f) / 128.0f;
        } else if (f.bits == 16) {
            samples[i] = static_cast<float>(static_cast<std::int16_t>(Read16(in))) / 32768.0f;
        } else {
            const std::uint32_t raw = Read32(in);
            float value;
            std::memcpy(&value, &raw, 4);
            samples[i] = Audible(value);
        }
    }
    return std::shared_ptr<const SoundClip>(
        new SoundClip(std::move(name), f.channels, f.rate, std::move(samples)));
}

std::shared_ptr<const SoundClip> SoundClip::DecodeOgg(std::span<const std::uint8_t> bytes, std::string name,
                                                      std::string* error) {
    const std::string what = "Ogg '" + name + "': ";
    MemorySource source{bytes, 0};
    OggVorbis_File file;
    // A failed open clears the file itself; only an opened one is cleared here.
    if (ov_open_callbacks(&source, &file, nullptr, 0, MemoryCallbacks()) != 0)
        return Fail(error, what + "not a readable Ogg Vorbis stream");
    const std::unique_ptr<OggVorbis_File, decltype(&ov_clear)> opened(&file, &ov_clear);
    const vorbis_info* info = ov_info(&file, -1);
    if (info == nullptr) return Fail(error, what + "not a readable Ogg Vorbis stream");
    const int channels = info->channels;
    const long rate = info->rate;
    if (channels != 1 && channels != 2)
        return Fail(error, what + std::to_string(channels) + " channels (mono or stereo only)");
    if (rate <= 0 || rate > kMaxOggRate) return Fail(error, what + "sample rate " + std::to_string(rate));
    if (!EndsWithLastPage(bytes)) return Fail(error, what + "the stream is cut off");
    const std::size_t limit = static_cast<std::size_t>(kMaxOggSeconds) * static_cast<std::size_t>(rate) * 2u;
    const std::string tooLong = what + "decodes to more than " + std::to_string(kMaxOggSeconds / 60) +
                                " minutes of stereo";
    // The stated length comes from the last page; the loop below holds the limit whatever it says.
    const ogg_int64_t stated = ov_pcm_total(&file, -1);
    if (stated > 0 && static_cast<std::uint64_t>(stated) > limit / static_cast<std::size_t>(channels))
        return Fail(error, tooLong);
    std::vector<float> samples;
    // Room for what the file states, but never more than its bytes could plausibly hold.
    if (stated > 0)
        samples.reserve(std::min(static_cast<std::size_t>(stated) * static_cast<std::size_t>(channels),
                                 bytes.size() * 64));
    for (;;) {
        float** pcm = nullptr;
        int link = 0;
        const long frames = ov_read_float(&file, &pcm, 4096, &link);
        if (frames == 0) break;
        if (frames < 0) return Fail(error, what + "damaged audio data");
        const vorbis_info* now = ov_info(&file, link);
        if (now == nullptr || now->channels != channels || now->rate != rate)
            return Fail(error, what + "the format changes within the stream");
        const std::size_t count = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
        if (count > limit - samples.size()) return Fail(error, tooLong);
        for (long f = 0; f < frames; ++f)
            for (int c = 0; c < channels; ++c)
                samples.push_back(Audible(pcm[c][f]));
    }
    return std::shared_ptr<const SoundClip>(
        new SoundClip(std::move(name), channels, static_cast<int>(rate), std::move(samples)));
}

std::shared_ptr<const SoundClip> SoundClip::FromSamples(std::string name, int channels, int sampleRate,
                                                        std::vector<float> samples) {
    if ((channels != 1 && channels != 2) || sampleRate <= 0 ||
        samples.size() % static_cast<std::size_t>(channels))
        return nullptr;
    return std::shared_ptr<const SoundClip>(
        new SoundClip(std::move(name), channels, sampleRate, std::move(samples)));
}

} // namespace Engine
