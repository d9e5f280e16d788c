#pragma once

#include "Engine/audio/SoundSource.h"
#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Ref.h"
#include "Engine/routines/Routine.h"
#include "ExternalShared/runtime/behaviours/BaseBehaviour.h"
#include "ExternalShared/runtime/callbacks/CallbackReceiver.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

namespace Engine {
class SoundClip;
}

struct AudioItem;

// Plays one sound at a time for the audio manager: the engine source on the same object, the
// sound definition of the current play and its volume factors, stops, pauses and resumes at
// once or faded, a fade-in, random looping over the sound's clips, and a stop action that runs
// once when the current play ends. The pool hands the same component to play after play;
// `playSerial` numbers them, so a holder of an AudioPlayHandle reaches only its own play.
class AudioSourceComp : public CallbackManagement::CallbackBehaviour<AudioSourceComp, BaseBehaviour> {
public:
    static constexpr int MID_UPDATE_VOLUME = 0;
    static constexpr int MID_INTERNAL_STOP = 1;
    static constexpr int MID_PAUSE = 2;
    using Action = std::function<void()>;

    AudioSourceComp() = default;
    // A copy reads its own engine source and has no play, fade or routine of its own.
    AudioSourceComp(const AudioSourceComp&) = default;

    float originVolume = 1.0f;
    Engine::FreshOnCopy<bool> disableOverlay;
    Engine::FreshOnCopy<Engine::Ref<Engine::SoundSource>> source;
    Engine::FreshOnCopy<const AudioItem*> item;
    CallbackManagement::JobCancellationToken UpdateVolumeToken;
    Engine::FreshOnCopy<std::uint64_t> playSerial;

    // ---- the engine source
    float volume() const;
    // Scaled by the manager's master volume.
    void setVolume(float value);
    // Playing, or held by a pause.
    bool isPlaying() const;
    bool HasSource() const { return static_cast<bool>(source); }
    std::shared_ptr<const Engine::SoundClip> clip() const;
    void setClip(std::shared_ptr<const Engine::SoundClip> clip);
    float pitch() const;
    void setPitch(float value);
    bool loop() const;
    void setLoop(bool value);
    bool playOnAwake() const;
    void setPlayOnAwake(bool value);
    float panLevel() const;
    void setPanLevel(float value);
    float length() const;
    bool isPaused() const { return isPaused_; }
    float VolumeModifier() const { return volumeModifier; }
    bool DoDestroyOnLoad() const { return doDestroyOnLoad; }
    // False moves the object into the scene kept across loads.
    void SetDoDestroyOnLoad(bool value);
    void setPitchToTimescale(bool value) { SetEnabled(value); }

    void ApplySettingsToAudioSource(const AudioItem& item, std::optional<float> volume = std::nullopt);
    void _InternalPlay();
    void UpdateVolume(float delta);
    void Mute();
    void UnMute();
    void InternalStop();
    void InternalStop(float fadeDuration);
    void Pause();
    void Pause(float fadeDuration);
    void Resume();
    void Resume(float fadeDuration);
    void FadeIn(float fadeDuration, float vm);
    void StartRandomLooping();
    // Runs `action` once when the current play ends (or is stopped, replayed, faded in,
    // disabled or destroyed first).
    void WaitForMusicEnd(Action action);
    void FinishStopAction();
    void SetStopAction(Action action) { stopAction = std::move(action); }
    bool HasStopAction() const { return static_cast<bool>(stopAction.Value()); }
    std::shared_ptr<const Engine::SoundClip> GetRandomClip() const;
    void PreInitialize();
    void SetSource(Engine::SoundSource* audioSource) { source = audioSource; }
    void Sync(const AudioSourceComp& currentMusic);
    void SetTime(float seconds);

    static std::span<const CallbackManagement::CallbackMethod<AudioSourceComp>> CallbackMethods();

protected:
    void VexoAwake() override;
    void OnDisablePartial() override;
    void OnDestroyPartial() override;

private:
    static Engine::Routine RandomLooping(Engine::Ref<AudioSourceComp> self);
    static Engine::Routine WaitForEnd(Engine::Ref<AudioSourceComp> self, std::uint64_t serial, Action action);

    bool doDestroyOnLoad = true;
    Engine::FreshOnCopy<Action> stopAction;
    Engine::FreshOnCopy<bool> isPaused_;
    Engine::FreshOnCopy<float, &Engine::WholeValue<float, 1>> volumeModifier;
    Engine::FreshOnCopy<Engine::RoutineHandle> randomLooping_;
};

// A holder's hold on one play: the pooled component and the serial of the play it started.
// Once the component has gone on to another play (or is gone) the handle reaches nothing.
class AudioPlayHandle {
public:
    AudioPlayHandle() = default;
    explicit AudioPlayHandle(AudioSourceComp* comp) : comp_(comp), serial_(comp ? comp->playSerial : 0) {}

    // The component while it still belongs to this play; none after.
    AudioSourceComp* Get() const;
    AudioSourceComp* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // This play is still sounding (or paused).
    bool IsPlaying() const;
    std::uint64_t Serial() const { return serial_; }
    friend bool operator==(const AudioPlayHandle&, const AudioPlayHandle&) = default;

private:
    Engine::Ref<AudioSourceComp> comp_;
    std::uint64_t serial_ = 0;
};

// Stops that do nothing for a missing component or a play that is no longer the holder's.
namespace AudioSourceCompExtension {
void Stop(AudioSourceComp* comp);
void Stop(AudioSourceComp* comp, float fadeDuration);
void Stop(const AudioPlayHandle& handle);
void Stop(const AudioPlayHandle& handle, float fadeDuration);
} // namespace AudioSourceCompExtension
