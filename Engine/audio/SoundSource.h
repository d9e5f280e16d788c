#pragma once

#include "Engine/objects/Behaviour.h"

#include <cstdint>
#include <memory>

namespace Engine {

class SoundClip;
class SoundStream;
class SoundSystem;

// Plays one clip from a scene object. The host's sound system mixes every playing source of
// an active object in creation order; switching the source or its object off stops it. Volume, pitch, pan and
// the rest are read at each mix, so changes are heard from the next block on.
class SoundSource : public Behaviour {
public:
    SoundSource();
    SoundSource(const SoundSource& other);
    ~SoundSource() override;

    const std::shared_ptr<const SoundClip>& Clip() const { return clip_; }
    // A new clip stops the current play.
    void SetClip(std::shared_ptr<const SoundClip> clip);

    // From the start of the clip (again, when it was playing).
    void Play();
    // Starts after `seconds` of output; a pause holds the wait.
    void PlayDelayed(float seconds);
    void Stop();
    // Holds the play where it is; UnPause goes on from there. Nothing when not playing.
    void Pause();
    void UnPause();
    // Playing or waiting for a delayed start, and not paused.
    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsPaused() const { return playing_ && paused_; }

    // The play position in seconds of the clip; setting it clamps into the clip.
    float Time() const;
    void SetTime(float seconds);

    float volume = 1.0f;
    // Playback speed (and so pitch); below 0 counts as 0.
    float pitch = 1.0f;
    bool loop = false;
    // A muted source goes on playing silently.
    bool mute = false;
    // -1 left .. 1 right.
    float pan = 0.0f;
    // 0 heard the same everywhere, 1 attenuated by its distance to the listener.
    float spatialBlend = 0.0f;
    // Linear roll-off: full volume up to minDistance, silent from maxDistance.
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    int priority = 128;
    // Plays its clip when it wakes.
    bool playOnLoad = false;
    // Scaled by the listener's master volume (the sound system's volume).
    bool followsListenerVolume = true;

    // The gain of the distance roll-off alone (1 inside minDistance, 0 from maxDistance).
    static float RollOff(float distance, float minDistance, float maxDistance);

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class SoundSystem;

    void Detach();
    void OpenStream();

    SoundSystem* system_ = nullptr;
    std::shared_ptr<const SoundClip> clip_;
    // This source's decoder of a streamed clip, made with the clip so mixing makes none.
    std::unique_ptr<SoundStream> stream_;
    double cursor_ = 0.0; // in frames of the clip
    std::int64_t delayFrames_ = 0;
    bool playing_ = false;
    bool paused_ = false;
};

} // namespace Engine
