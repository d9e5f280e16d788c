/*
 * Mixes the registered sources into stereo float blocks, limits the sum and shows the result to
 * the taps. Pump drives this: with a device open it mixes until the device's ring reaches its
 * target fill, otherwise it mixes as many frames as the elapsed time is worth. For each source
 * MixSource turns the settings into two gains and a step, then AddFrames resamples the clip into
 * the output and moves the source's cursor. Both paths mix into scratch_, so a block is used up
 * before the next one is made.
 */
#include "Engine/audio/SoundSystem.h"

#include "Engine/audio/SoundClip.h"
#include "Engine/audio/SoundDevice.h"
#include "Engine/audio/SoundListener.h"
#include "Engine/audio/SoundSource.h"
#include "Engine/audio/SoundStream.h"
#include "Engine/core/Log.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "Engine/resources/Resources.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// The frames of a decoded clip, read in place.
struct DecodedFrames {
    const float* samples;
    int channels;
    const float* At(std::size_t index) const { return samples + index * static_cast<std::size_t>(channels); }
    const float* First() const { return samples; }
};

// The frames of a clip kept as 16-bit PCM, each read as the floats decoding would have made;
// one frame at a time, like a stream's (the caller copies a frame out before the next).
struct Pcm16Frames {
    const std::int16_t* samples;
    int channels;
    // Overwritten by each At, and mutable because AddFrames takes its frames by const reference.
    mutable float frame[2];
    const float* At(std::size_t index) const {
        const std::int16_t* at = samples + index * static_cast<std::size_t>(channels);
        frame[0] = SoundClip::FromPcm16(at[0]);
        frame[1] = channels == 2 ? SoundClip::FromPcm16(at[1]) : frame[0];
        return frame;
    }
    const float* First() const { return At(0); }
};

// The frames of a streamed clip, through the source's own decoder.
struct StreamedFrames {
    SoundStream& stream;
    const float* At(std::size_t index) const { return stream.Frame(index); }
    const float* First() const { return stream.FirstFrame(); }
};

// How one source is heard in this block.
struct Voice {
    std::size_t clipFrames;
    bool stereo;
    bool loop;
    double step; // clip frames per output frame
    float left, right;
};

// Adds output frames [from, frames) of one source to `out`, moving `cursor` (in clip frames)
// on. False when a clip that does not loop reached its end, or a streamed clip's data ended
// early (cut off or damaged): the source stops there.
template <class Frames>
bool AddFrames(const Frames& clip, const Voice& voice, float* out, std::size_t from, std::size_t frames,
               double& cursor) {
    const double end = static_cast<double>(voice.clipFrames);
    for (std::size_t i = from; i < frames; ++i) {
        const auto index = static_cast<std::size_t>(cursor);
        // The fraction blends two neighbouring frames: at cursor 10.25 the output is three
        // quarters of frame 10 and one quarter of frame 11.
        const float frac = static_cast<float>(cursor - static_cast<double>(index));
        const float* here = clip.At(index);
        if (here == nullptr) return false;
        // Copied out first: reading the next frame of a stream may decode over this one.
        const float l0 = here[0], r0 = voice.stereo ? here[1] : here[0];
        const std::size_t next = index + 1;
        // After the last frame a loop blends into its first one, which avoids a jump at the seam,
        // while a clip that ends blends towards silence. A stream that cannot deliver the next
        // frame also gives null here and fades the same way.
        const float* there = next < voice.clipFrames ? clip.At(next) : (voice.loop ? clip.First() : nullptr);
        const float l1 = there ? there[0] : 0.0f, r1 = there ? (voice.stereo ? there[1] : there[0]) : 0.0f;
        out[i * 2] += (l0 + (l1 - l0) * frac) * voice.left;
        out[i * 2 + 1] += (r0 + (r1 - r0) * frac) * voice.right;
        cursor += voice.step;
        if (cursor >= end) {
            if (!voice.loop) return false;
            // A step can be longer than the whole clip, so one subtraction may not be enough:
            // cursor 25 in a clip of 10 frames goes to 5. MixSource has already turned away empty
            // clips, so end is above zero.
            cursor = std::fmod(cursor, end);
        }
    }
    return true;
}

} // namespace

// scratch_ holds the largest block from the start, so no mix has to grow it.
SoundSystem::SoundSystem() : scratch_(kBlockFrames * kChannels) {
    sources_.reserve(64);
    taps_.reserve(4);
}

SoundSystem::~SoundSystem() {
    CloseDevice();
    // Sources can outlive the system; without this their Detach would call into a destroyed
    // object.
    for (SoundSource* source : sources_)
        source->system_ = nullptr;
}

void SoundSystem::SetOutputRate(int rate) {
    if (rate <= 0) return;
    if (device_) {
        CloseDevice();
        // Set before reopening because OpenDevice asks for this rate and then replaces it with the
        // one granted. When opening fails, the asked rate stays and Pump goes on without a device.
        outputRate_ = rate;
        limiter_.SetRate(outputRate_);
        OpenDevice();
        return;
    }
    outputRate_ = rate;
    limiter_.SetRate(outputRate_);
}

void SoundSystem::SetVolume(float volume) {
    // A NaN or infinite value keeps the old volume.
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : volume_;
}

int SoundSystem::AddTap(Tap tap) {
    // Drops the entries RemoveTap emptied, but not during the walk in Mix, where erasing would
    // shift the ones still to come.
    if (!mixing_) std::erase_if(taps_, [](const TapEntry& entry) { return entry.id == 0; });
    // Ids count up from 1, which leaves 0 to mark a removed entry.
    const int id = nextTapId_++;
    taps_.push_back({id, std::move(tap)});
    return id;
}

void SoundSystem::RemoveTap(int id) {
    // Cleared in place so a tap removing itself during the walk does not move the others.
    for (TapEntry& entry : taps_) {
        if (entry.id == id) {
            entry.id = 0;
            entry.tap = nullptr;
        }
    }
}

void SoundSystem::Register(SoundSource& source) { sources_.push_back(&source); }

void SoundSystem::Unregister(SoundSource& source) { std::erase(sources_, &source); }

void SoundSystem::AddListener(SoundListener& listener) {
    // A listener already in the list keeps its place; the order matters because Mix hears from the
    // front one.
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
        listeners_.push_back(&listener);
}

void SoundSystem::RemoveListener(SoundListener& listener) { std::erase(listeners_, &listener); }

void SoundSystem::Mix(std::span<float> out) {
    // MixSource only adds, so the block must start at zero. While paused, these zeros are what the
    // taps receive.
    std::fill(out.begin(), out.end(), 0.0f);
    // A left-over odd sample stays zero and reaches no tap: 7 samples make 3 frames.
    const std::size_t frames = out.size() / kChannels;
    if (!paused_) {
        float listener[3] = {0.0f, 0.0f, 0.0f};
        if (!listeners_.empty()) {
            const Vector3 at = listeners_.front()->GetTransform().Position();
            listener[0] = at.x;
            listener[1] = at.y;
            listener[2] = at.z;
        }
        for (SoundSource* source : sources_)
            MixSource(*source, out.data(), frames, listener);
        limiter_.Process(out.first(frames * kChannels), kChannels);
    }
    // Counts paused blocks too, so this follows output time rather than play time.
    framesMixed_ += frames;
    mixing_ = true;
    for (std::size_t i = 0; i < taps_.size(); ++i) {
        if (taps_[i].tap) taps_[i].tap(std::span<const float>(out.data(), frames * kChannels), kChannels);
    }
    mixing_ = false;
}

void SoundSystem::MixSource(SoundSource& source, float* out, std::size_t frames, const float listener[3]) {
    // A source skipped here keeps its cursor and delay, which is how a pause holds its place.
    if (!source.playing_ || source.paused_ || !source.clip_) return;
    if (!source.Enabled() || !source.Owner().ActiveInTree()) return;
    const SoundClip& clip = *source.clip_;
    const std::size_t clipFrames = clip.Frames();
    // Stopped rather than skipped, so a source with nothing to read does not go on reporting that
    // it plays.
    if (clipFrames == 0 || (clip.Streamed() && (!source.stream_ || clip.Broken()))) {
        source.Stop();
        return;
    }

    // Gain has no upper limit here, so a volume of 2 doubles the source; the limiter deals with
    // the sum.
    float gain = std::isfinite(source.volume) ? std::max(source.volume, 0.0f) : 0.0f;
    if (source.followsListenerVolume) gain *= volume_;
    const float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
    if (blend > 0.0f) {
        const Vector3 at = source.GetTransform().Position();
        const float dx = at.x - listener[0], dy = at.y - listener[1], dz = at.z - listener[2];
        const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        const float roll = SoundSource::RollOff(distance, source.minDistance, source.maxDistance);
        // Moves from no attenuation to the full roll-off as blend grows: blend 0.5 with roll 0.2
        // gives 1 + 0.5 * -0.8 = 0.6.
        gain *= 1.0f + blend * (roll - 1.0f);
    }
    const float pan = std::isfinite(source.pan) ? std::clamp(source.pan, -1.0f, 1.0f) : 0.0f;
    // Panning only lowers the far side: pan 0.5 gives left 0.5 and right 1, and the centre plays
    // both at full gain. Mute zeroes the gains instead of returning early, so the cursor still
    // moves.
    const float left = source.mute ? 0.0f : gain * std::min(1.0f, 1.0f - pan);
    const float right = source.mute ? 0.0f : gain * std::min(1.0f, 1.0f + pan);
    const float pitch = std::isfinite(source.pitch) ? std::max(source.pitch, 0.0f) : 0.0f;
    // A 22050 Hz clip at pitch 1 on 44100 Hz output steps half a clip frame per output frame.
    // Pitch 0 gives step 0 and holds the cursor still.
    const double step = static_cast<double>(pitch) * clip.SampleRate() / outputRate_;

    std::size_t i = 0;
    if (source.delayFrames_ > 0) {
        // A delay can span blocks: with 700 frames left and blocks of 512, the first block gets
        // nothing and the second starts at frame 188.
        const auto wait = static_cast<std::size_t>(std::min<std::int64_t>(source.delayFrames_, frames));
        source.delayFrames_ -= static_cast<std::int64_t>(wait);
        i = wait;
    }
    const Voice voice{clipFrames, clip.Channels() == 2, source.loop, step, left, right};
    bool goesOn;
    // The kind of storage is chosen once per block, which keeps the test out of the per-frame
    // loop.
    if (source.stream_)
        goesOn = AddFrames(StreamedFrames{*source.stream_}, voice, out, i, frames, source.cursor_);
    else if (!clip.Pcm16Samples().empty())
        goesOn = AddFrames(Pcm16Frames{clip.Pcm16Samples().data(), clip.Channels(), {}}, voice, out, i,
                           frames, source.cursor_);
    else
        goesOn = AddFrames(DecodedFrames{clip.FloatSamples().data(), clip.Channels()}, voice, out, i, frames,
                           source.cursor_);
    if (!goesOn) source.Stop();
}

void SoundSystem::Pump(double seconds) {
    if (device_) {
        SampleRing& ring = device_->Queue();
        while (ring.Filled() < device_->TargetFill()) {
            // The ring counts samples and the mixer frames: a target of 8000 with 6000 queued
            // lacks 2000 samples, mixed as 512 and then 488 frames. The device's drain sets the
            // pace, so seconds plays no part here.
            const std::size_t wanted = (device_->TargetFill() - ring.Filled()) / kChannels;
            MixBlockToDevice(std::min(wanted, kBlockFrames));
        }
        return;
    }
    if (!(seconds > 0.0) || !std::isfinite(seconds)) return;
    // The part of a frame left over goes to the next pump, so rounding does not add up to drift:
    // 1/144 s at 44100 Hz is 306.25 frames, which mixes 306 and carries 0.25.
    const double exact = seconds * outputRate_ + pumpCarry_;
    std::size_t frames = static_cast<std::size_t>(exact);
    pumpCarry_ = exact - static_cast<double>(frames);
    while (frames > 0) {
        const std::size_t block = std::min(frames, kBlockFrames);
        Mix(std::span<float>(scratch_.data(), block * kChannels));
        frames -= block;
    }
}

void SoundSystem::MixBlockToDevice(std::size_t frames) {
    if (frames == 0) return;
    std::span<float> block(scratch_.data(), frames * kChannels);
    Mix(block);
    // Done after Mix, so the clamp affects the device only; the taps have already seen the block.
    for (float& sample : block)
        sample = std::clamp(sample, -1.0f, 1.0f);
    device_->Queue().Write(block);
}

bool SoundSystem::OpenDevice() {
    if (device_) return true;
    device_ = SoundDevice::Open(outputRate_, kChannels);
    if (!device_) return false;
    // Steps and delays are worked out from outputRate_, so keeping the asked rate when SDL grants
    // another would shift the pitch.
    outputRate_ = device_->Rate();
    limiter_.SetRate(outputRate_);
    return true;
}

void SoundSystem::CloseDevice() { device_.reset(); }

std::uint64_t SoundSystem::DeviceUnderruns() const { return device_ ? device_->Underruns() : 0; }

std::shared_ptr<const SoundClip> SoundSystem::LoadClip(std::string_view path) {
    // The map's std::less<> compares the string_view directly, so a hit builds no string.
    if (auto found = clips_.find(path); found != clips_.end()) return found->second;
    std::shared_ptr<const SoundClip> clip;
    if (auto bytes = Resources::LoadBytes(path)) {
        std::string error;
        clip = SoundClip::Load(*bytes, std::string(path), &error);
        if (!clip) Log::Error(error);
    } else {
        Log::Error("Sound clip '" + std::string(path) + "' not found");
    }
    // The null of a failed load is stored as well, so later calls return it without reading again,
    // even if the file has appeared since.
    clips_.emplace(std::string(path), clip);
    return clip;
}

} // namespace Engine
