// Ogg Vorbis clips, decoded from memory by the reference library. The file's page structure
// and headers are checked here first, so a cut-off, chained or damaged file is refused before
// the library's open, whose failure paths keep memory.
#include "Engine/audio/SoundClip.h"

#include "Engine/audio/SoundClipParts.h"

#include "Engine/audio/OggMemory.h"
#include "Engine/audio/SoundStream.h"
#include "Engine/core/Log.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <system_error>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

namespace Engine {

struct SoundClip::CheckGate {
    std::mutex mutex;
    std::condition_variable wake;
    bool hurried = false;
};

namespace {

using SoundClipParts::Audible;
using SoundClipParts::Fail;

// Longer music than this is no clip the game plays, and past it decoding takes memory the
// device does not have.
constexpr int kMaxSeconds = 600;
// Compressed music above this rate is no sound the game ships, and it would make the length
// limit above a matter of gigabytes.
constexpr long kMaxRate = 192000;

// Why the pages of a file are not one whole stream; none when they are.
std::optional<std::string> PageFault(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kHeader = 27;
    constexpr std::uint8_t kFirstPage = 0x02, kLastPage = 0x04;
    std::size_t at = 0;
    std::uint32_t serial = 0;
    bool ended = false;
    while (at < bytes.size()) {
        const std::uint8_t* page = bytes.data() + at;
        const std::size_t left = bytes.size() - at;
        const bool whole = left >= kHeader && std::memcmp(page, "OggS", 4) == 0 && left >= kHeader + page[26];
        std::size_t size = whole ? kHeader + page[26] : 0;
        for (std::size_t i = 0; whole && i < page[26]; ++i)
            size += page[kHeader + i];
        if (!whole || size > left) {
            if (at == 0) return "not a readable Ogg Vorbis stream";
            return "the stream is cut off";
        }
        const std::uint32_t pageSerial = static_cast<std::uint32_t>(page[14]) |
                                         static_cast<std::uint32_t>(page[15]) << 8 |
                                         static_cast<std::uint32_t>(page[16]) << 16 |
                                         static_cast<std::uint32_t>(page[17]) << 24;
        if (at == 0) serial = pageSerial;
        const bool first = (page[5] & kFirstPage) != 0;
        if (ended || pageSerial != serial || first != (at == 0))
            return "more than one stream (one only)";
        ended = (page[5] & kLastPage) != 0;
        at += size;
    }
    if (!ended) return "the stream is cut off";
    return std::nullopt;
}

// True when the stream's first three packets are Vorbis headers the decoder accepts.
bool HeadersRead(std::span<const std::uint8_t> bytes) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    ogg_stream_state stream;
    bool streamOpen = false;
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    int headers = 0;
    bool bad = false;
    constexpr std::size_t kChunk = 4096;
    for (std::size_t at = 0; headers < 3 && !bad && at < bytes.size();) {
        const std::size_t length = std::min(kChunk, bytes.size() - at);
        char* buffer = ogg_sync_buffer(&sync, static_cast<long>(length));
        if (buffer == nullptr) break;
        std::memcpy(buffer, bytes.data() + at, length);
        ogg_sync_wrote(&sync, static_cast<long>(length));
        at += length;
        ogg_page page;
        int found;
        while (headers < 3 && !bad && (found = ogg_sync_pageout(&sync, &page)) != 0) {
            if (found < 0) {
                bad = true; // bytes that are no page: a damaged checksum or header
                break;
            }
            if (!streamOpen) {
                streamOpen = ogg_stream_init(&stream, ogg_page_serialno(&page)) == 0;
                if (!streamOpen) bad = true;
            }
            if (bad || ogg_stream_pagein(&stream, &page) != 0) {
                bad = true;
                break;
            }
            ogg_packet packet;
            int out;
            while (headers < 3 && (out = ogg_stream_packetout(&stream, &packet)) != 0) {
                if (out < 0 || vorbis_synthesis_headerin(&info, &comment, &packet) != 0) {
                    bad = true;
                    break;
                }
                ++headers;
            }
        }
    }
    if (streamOpen) ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return headers == 3 && !bad;
}

// Decodes the opened file to its end: the samples into `samples` when given, their count in
// `counted`. Why the audio data cannot be played, or none; a stop request ends it early.
std::optional<std::string> DecodeFault(OggVorbis_File& file, int channels, std::size_t limit,
                                       std::vector<float>* samples, std::size_t& counted,
                                       const std::stop_token* stop = nullptr) {
    for (;;) {
        if (stop != nullptr && stop->stop_requested()) return std::nullopt;
        float** pcm = nullptr;
        int link = 0;
        const long frames = ov_read_float(&file, &pcm, 4096, &link);
        if (frames == 0) return std::nullopt;
        if (frames < 0) return "damaged audio data";
        const std::size_t count = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
        if (count > limit - counted)
            return "decodes to more than " + std::to_string(kMaxSeconds / 60) + " minutes of stereo";
        counted += count;
        if (samples == nullptr) continue;
        for (long f = 0; f < frames; ++f)
            for (int c = 0; c < channels; ++c)
                samples->push_back(Audible(pcm[c][f]));
    }
}

} // namespace

std::shared_ptr<const SoundClip> SoundClip::DecodeOgg(std::span<const std::uint8_t> bytes, std::string name,
                                                      std::string* error) {
    return ReadOgg(bytes, std::move(name), error, false);
}

std::unique_ptr<SoundStream> SoundClip::OpenStream() const { return SoundStream::Open(encoded_); }

std::shared_ptr<const SoundClip> SoundClip::ReadOgg(std::span<const std::uint8_t> bytes, std::string name,
                                                    std::string* error, bool streamLong) {
    const std::string what = "Ogg '" + name + "': ";
    if (const std::optional<std::string> fault = PageFault(bytes)) return Fail(error, what + *fault);
    if (!HeadersRead(bytes)) return Fail(error, what + "not a readable Ogg Vorbis stream");
    OggMemory::Source source{bytes, 0};
    OggVorbis_File file;
    // A failed open clears the file itself; only an opened one is cleared here.
    if (ov_open_callbacks(&source, &file, nullptr, 0, OggMemory::Callbacks()) != 0)
        return Fail(error, what + "not a readable Ogg Vorbis stream");
    const std::unique_ptr<OggVorbis_File, decltype(&ov_clear)> opened(&file, &ov_clear);
    const vorbis_info* info = ov_info(&file, -1);
    if (info == nullptr) return Fail(error, what + "not a readable Ogg Vorbis stream");
    const int channels = info->channels;
    const long rate = info->rate;
    if (channels != 1 && channels != 2)
        return Fail(error, what + std::to_string(channels) + " channels (mono or stereo only)");
    if (rate <= 0 || rate > kMaxRate) return Fail(error, what + "sample rate " + std::to_string(rate));
    const std::size_t limit = static_cast<std::size_t>(kMaxSeconds) * static_cast<std::size_t>(rate) * 2u;
    const std::string tooLong =
        what + "decodes to more than " + std::to_string(kMaxSeconds / 60) + " minutes of stereo";
    // The stated length comes from the last page; the loop below holds the limit whatever it says.
    const ogg_int64_t stated = ov_pcm_total(&file, -1);
    if (stated > 0 && static_cast<std::uint64_t>(stated) > limit / static_cast<std::size_t>(channels))
        return Fail(error, tooLong);
    const bool streamed =
        streamLong && stated > 0 &&
        static_cast<double>(stated) > static_cast<double>(kStreamAboveSeconds) * static_cast<double>(rate);
    if (streamed)
        return std::shared_ptr<const SoundClip>(
            new SoundClip(std::move(name), channels, static_cast<int>(rate), static_cast<std::size_t>(stated),
                          std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end())));
    std::vector<float> samples;
    std::size_t counted = 0;
    // Room for what the file states, but never more than its bytes could plausibly hold.
    if (stated > 0)
        samples.reserve(std::min(static_cast<std::size_t>(stated) * static_cast<std::size_t>(channels),
                                 bytes.size() * 64));
    if (const std::optional<std::string> fault = DecodeFault(file, channels, limit, &samples, counted))
        return Fail(error, what + *fault);
    return std::shared_ptr<const SoundClip>(
        new SoundClip(std::move(name), channels, static_cast<int>(rate), std::move(samples)));
}

SoundClip::SoundClip(std::string name, int channels, int sampleRate, std::size_t frames,
                     std::shared_ptr<const std::vector<std::uint8_t>> encoded)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), frames_(frames),
      encoded_(std::move(encoded)), check_(std::make_shared<std::atomic<int>>(kChecking)),
      gate_(std::make_shared<CheckGate>()) {
    auto checkWhole = [bytes = encoded_, check = check_, what = "Ogg '" + name_ + "': ", channels,
                       sampleRate](std::stop_token stop) {
        int result = kSound;
        std::optional<std::string> fault;
        OggMemory::Source source{*bytes, 0};
        OggVorbis_File file;
        if (ov_open_callbacks(&source, &file, nullptr, 0, OggMemory::Callbacks()) != 0) {
            fault = "not a readable Ogg Vorbis stream";
        } else {
            const std::size_t limit =
                static_cast<std::size_t>(kMaxSeconds) * static_cast<std::size_t>(sampleRate) * 2u;
            std::size_t counted = 0;
            fault = DecodeFault(file, channels, limit, nullptr, counted, &stop);
            ov_clear(&file);
        }
        if (fault && !stop.stop_requested()) {
            Log::Error(what + *fault);
            result = kBroken;
        }
        check->store(result, std::memory_order_release);
        check->notify_all();
    };
    try {
        checker_ = std::jthread([checkWhole, gate = gate_](std::stop_token stop) {
#if defined(__linux__)
            // Only on time the rest of the program leaves: a start (or a frame) never waits for
            // it, even on a single core.
            const sched_param idle{};
            pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);
#endif
            // Even an idle thread takes slices of a busy processor: the check keeps off the
            // start that loaded the music. An ending clip hurries it after asking it to stop.
            {
                std::unique_lock<std::mutex> lock(gate->mutex);
                gate->wake.wait_for(lock, std::chrono::seconds(kCheckDelaySeconds),
                                    [&gate] { return gate->hurried; });
            }
            checkWhole(stop);
        });
    } catch (const std::system_error&) {
        // No thread to be had: checked here, as the load did before.
        checkWhole(std::stop_token());
    }
}

void SoundClip::HurryCheck() const {
    if (gate_) {
        {
            const std::lock_guard<std::mutex> lock(gate_->mutex);
            gate_->hurried = true;
        }
        gate_->wake.notify_all();
    }
#if defined(__linux__)
    // Someone waits for the check now: it runs at the usual priority from here on.
    if (checker_.joinable()) {
        const sched_param usual{};
        pthread_setschedparam(checker_.native_handle(), SCHED_OTHER, &usual);
    }
#endif
}

SoundClip::~SoundClip() {
    if (!checker_.joinable()) return;
    checker_.request_stop();
    HurryCheck();
}

void SoundClip::WaitUntilChecked() const {
    if (!check_) return;
    HurryCheck();
    for (int state = check_->load(std::memory_order_acquire); state == kChecking;
         state = check_->load(std::memory_order_acquire))
        check_->wait(state, std::memory_order_acquire);
}

} // namespace Engine
