/*
 * Holds the play state of one clip, which SoundSystem reads and advances directly while mixing:
 * the position in clip frames, the delay in output frames and two flags. Construction registers
 * the source with the current host's system and Detach takes it out. Play only sets state; the
 * sound comes with the next mix, which also calls Stop when the clip ends.
 */
#include "Engine/audio/SoundSource.h"

#include "Engine/audio/SoundClip.h"
#include "Engine/audio/SoundStream.h"
#include "Engine/audio/SoundSystem.h"
#include "Engine/loop/Host.h"

#include <algorithm>
#include <cmath>

namespace Engine {

SoundSource::SoundSource() {
    if (Host* host = Host::CurrentOrNull()) {
        system_ = &host->Sound();
        system_->Register(*this);
    }
}

// A copy shares the clip but starts stopped at frame 0. It opens its own stream, because a decoder
// holds a single read position.
SoundSource::SoundSource(const SoundSource& other)
    : Behaviour(other), volume(other.volume), pitch(other.pitch), loop(other.loop), mute(other.mute),
      pan(other.pan), spatialBlend(other.spatialBlend), minDistance(other.minDistance),
      maxDistance(other.maxDistance), priority(other.priority), playOnLoad(other.playOnLoad),
      followsListenerVolume(other.followsListenerVolume), clip_(other.clip_) {
    OpenStream();
    if (Host* host = Host::CurrentOrNull()) {
        system_ = &host->Sound();
        system_->Register(*this);
    }
}

SoundSource::~SoundSource() { Detach(); }

// Reached from both OnDestroy and the destructor; the cleared pointer makes the second call skip
// Unregister.
void SoundSource::Detach() {
    if (system_ != nullptr) system_->Unregister(*this);
    system_ = nullptr;
    playing_ = false;
}

void SoundSource::Awake() {
    if (playOnLoad && clip_) Play();
}

void SoundSource::OnDisable() { Stop(); }

void SoundSource::OnDestroy() { Detach(); }

void SoundSource::SetClip(std::shared_ptr<const SoundClip> clip) {
    // Setting the same clip again leaves its play running.
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
    OpenStream();
}

void SoundSource::OpenStream() { stream_ = clip_ && clip_->Streamed() ? clip_->OpenStream() : nullptr; }

void SoundSource::Play() { PlayDelayed(0.0f); }

void SoundSource::PlayDelayed(float seconds) {
    cursor_ = 0.0;
    const int rate = system_ != nullptr ? system_->OutputRate() : 44100;
    // Counted in output frames: 0.5 s at 44100 Hz waits 22050. Zero, negative, NaN and infinite
    // delays start at once.
    delayFrames_ = seconds > 0.0f && std::isfinite(seconds)
                       ? static_cast<std::int64_t>(std::llround(static_cast<double>(seconds) * rate))
                       : 0;
    playing_ = clip_ != nullptr;
    paused_ = false;
}

void SoundSource::Stop() {
    playing_ = false;
    paused_ = false;
    cursor_ = 0.0;
    delayFrames_ = 0;
}

void SoundSource::Pause() {
    if (playing_) paused_ = true;
}

void SoundSource::UnPause() { paused_ = false; }

float SoundSource::Time() const {
    if (!clip_) return 0.0f;
    return static_cast<float>(cursor_ / clip_->SampleRate());
}

void SoundSource::SetTime(float seconds) {
    // The negated test also sends NaN to the start.
    if (!clip_ || !(seconds >= 0.0f)) {
        cursor_ = 0.0;
        return;
    }
    const double frames = static_cast<double>(clip_->Frames());
    // Stops at the last frame, so the next mix still has one to read: 10 s into a clip of 44100
    // frames at 44100 Hz gives 44099.
    cursor_ = std::min(static_cast<double>(seconds) * clip_->SampleRate(), frames > 0 ? frames - 1 : 0.0);
}

float SoundSource::RollOff(float distance, float minDistance, float maxDistance) {
    if (!(distance > minDistance)) return 1.0f;
    if (distance >= maxDistance) return 0.0f;
    // Limits of 1 and 500 with a distance of 250.5 give 249.5 / 499 = 0.5.
    return (maxDistance - distance) / (maxDistance - minDistance);
}

} // namespace Engine
