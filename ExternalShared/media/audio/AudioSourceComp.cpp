/*
 * Drives one engine source through successive plays. ApplySettingsToAudioSource stops the old play
 * and loads an item's settings, _InternalPlay starts the sound, and UpdateVolume multiplies the
 * factors held here with the manager's settings. Fades are periodic callbacks that reach
 * UpdateVolume by method index and share one cancellation token, so a start, stop, pause or resume
 * cancels a fade still running. A stop action is cleared as it is run, so whichever end comes
 * first uses it up.
 */
#include "ExternalShared/media/audio/AudioSourceComp.h"

#include "Engine/audio/SoundClip.h"
#include "Engine/audio/SoundSource.h"
#include "Engine/core/Random.h"
#include "Engine/scenes/Scenes.h"
#include "ExternalShared/media/audio/AudioManager.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"
#include "ExternalShared/runtime/routines/CoroutineHandler.h"

using CallbackManagement::CallbackManager;
using CallbackManagement::CallbackMethod;

std::span<const CallbackMethod<AudioSourceComp>> AudioSourceComp::CallbackMethods() {
    // The order must match MID_UPDATE_VOLUME, MID_INTERNAL_STOP and MID_PAUSE (0, 1, 2), since
    // callbacks name a method by its index here. The casts pick the overloads without a fade
    // length.
    static const CallbackMethod<AudioSourceComp> methods[] = {
        {&AudioSourceComp::UpdateVolume, &AudioSourceComp::UpdateVolumeToken},
        {static_cast<void (AudioSourceComp::*)()>(&AudioSourceComp::InternalStop)},
        {static_cast<void (AudioSourceComp::*)()>(&AudioSourceComp::Pause)},
    };
    return methods;
}

void AudioSourceComp::VexoAwake() {
    PreInitialize();
    // It has no per-frame work.
    SetEnabled(false);
}

void AudioSourceComp::OnDisablePartial() { FinishStopAction(); }

void AudioSourceComp::OnDestroyPartial() { FinishStopAction(); }

// ---- the engine source

float AudioSourceComp::volume() const { return source ? source->volume : 0.0f; }

// volume() reads back the scaled value, so it must not be passed in again: with a master volume of
// 0.5, setting 0.8 stores 0.4, and setting that 0.4 would store 0.2.
void AudioSourceComp::setVolume(float value) {
    if (Engine::SoundSource* s = source.Get()) s->volume = AudioManager::MasterVolume() * value;
}

bool AudioSourceComp::isPlaying() const {
    const Engine::SoundSource* s = source.Get();
    return (s != nullptr && s->IsPlaying()) || isPaused_;
}

std::shared_ptr<const Engine::SoundClip> AudioSourceComp::clip() const {
    return source ? source->Clip() : nullptr;
}

void AudioSourceComp::setClip(std::shared_ptr<const Engine::SoundClip> clip) {
    if (Engine::SoundSource* s = source.Get()) s->SetClip(std::move(clip));
}

float AudioSourceComp::pitch() const { return source ? source->pitch : 1.0f; }
void AudioSourceComp::setPitch(float value) {
    if (Engine::SoundSource* s = source.Get()) s->pitch = value;
}
bool AudioSourceComp::loop() const { return source && source->loop; }
void AudioSourceComp::setLoop(bool value) {
    if (Engine::SoundSource* s = source.Get()) s->loop = value;
}
bool AudioSourceComp::playOnAwake() const { return source && source->playOnLoad; }
void AudioSourceComp::setPlayOnAwake(bool value) {
    if (Engine::SoundSource* s = source.Get()) s->playOnLoad = value;
}
float AudioSourceComp::panLevel() const { return source ? source->spatialBlend : 0.0f; }
void AudioSourceComp::setPanLevel(float value) {
    if (Engine::SoundSource* s = source.Get()) s->spatialBlend = value;
}

float AudioSourceComp::length() const {
    const std::shared_ptr<const Engine::SoundClip> c = clip();
    return c ? c->Length() : 0.0f;
}

void AudioSourceComp::SetDoDestroyOnLoad(bool value) {
    doDestroyOnLoad = value;
    // Only an object without a parent is moved; for a child just the flag is stored.
    if (!value && GetTransform().Parent() == nullptr) Engine::Scenes::KeepAcrossLoads(Owner());
}

void AudioSourceComp::PreInitialize() { source = Owner().GetComponent<Engine::SoundSource>(); }

// Takes over the other source's playback position, so both go on from the same point.
void AudioSourceComp::Sync(const AudioSourceComp& currentMusic) {
    if (source && currentMusic.source) source->SetTime(currentMusic.source->Time());
}

void AudioSourceComp::SetTime(float seconds) {
    if (Engine::SoundSource* s = source.Get()) s->SetTime(seconds);
}

// ---- plays

void AudioSourceComp::ApplySettingsToAudioSource(const AudioItem& playItem,
                                                 std::optional<float> volumeValue) {
    // Comes before the new item is set, so the previous play's fade, stop action and random loop
    // end while its own item is still in place.
    InternalStop();
    // A given volume replaces both the item's volume and its random spread. Without one, Volume
    // 0.8 and RandomVolume 0.1 give a value between 0.7 and 0.9.
    originVolume =
        volumeValue ? *volumeValue
                    : playItem.Volume + Engine::Random::Range(-playItem.RandomVolume, playItem.RandomVolume);
    PreInitialize();
    // Only the address is kept. The item must stay in place for as long as this component uses it,
    // because UpdateVolume, UnMute and GetRandomClip read it later.
    item = &playItem;
    Engine::SoundSource* s = source.Get();
    if (s != nullptr) {
        s->pitch = s->pitch - 1.0f + playItem.Pitch +
                   Engine::Random::Range(-playItem.RandomPitch, playItem.RandomPitch);
        s->loop = playItem.Loop;
        s->pan = playItem.Pan2D;
        s->priority = playItem.Priority;
        if (playItem.Is3DDistanceOverridden) {
            s->minDistance = playItem.MinVolumeDistance;
            s->maxDistance = playItem.MaxVolumeDistance;
        } else {
            s->minDistance = 0.0f;
            s->maxDistance = AudioManager::Instance().Settings.PanDistance;
        }
    }
    disableOverlay = false;
    UpdateVolume(1.0f);
    SetEnabled(false);
    if (s != nullptr) {
        s->followsListenerVolume = true;
        s->mute = AudioManager::Instance().MutesType(playItem.Type);
    }
    UpdateVolumeToken.Cancel();
}

void AudioSourceComp::_InternalPlay() {
    UpdateVolumeToken.Cancel();
    // A stop action still waiting runs here, before the sound starts, so one meant for this play
    // has to be set after this call.
    FinishStopAction();
    volumeModifier = 1.0f;
    UpdateVolume(1.0f);
    if (Engine::SoundSource* s = source.Get()) s->Play();
    isPaused_ = false;
}

void AudioSourceComp::UpdateVolume(float delta) {
    // Without an item the sound type is unknown, and the source keeps the volume it has.
    if (item == nullptr) return;
    const AudioManager& manager = AudioManager::Instance();
    const float overlay = disableOverlay ? 1.0f : manager.Settings.OverlayVolumeModifier;
    const float typeVolume =
        item->Type == SoundType::Music ? manager.Settings.MusicVolume : manager.Settings.SoundEffectsVolume;
    // delta is the fade factor, 1 for full volume. With overlay 1, delta 0.5, type volume 0.8,
    // origin volume 0.5 and modifier 1 the product is 0.2, which setVolume then scales by the
    // master volume.
    setVolume(overlay * delta * typeVolume * originVolume * volumeModifier);
}

void AudioSourceComp::Mute() {
    if (Engine::SoundSource* s = source.Get()) s->mute = true;
}

void AudioSourceComp::UnMute() {
    Engine::SoundSource* s = source.Get();
    if (s == nullptr || item == nullptr) return;
    const AudioManager& manager = AudioManager::Instance();
    const bool typeMuted =
        item->Type == SoundType::Music ? manager.Settings.IsMusicMuted : manager.Settings.IsSoundEffectsMuted;
    // A muted type wins over the single unmute, so the source stays silent until its type is
    // allowed again.
    if (!typeMuted) s->mute = false;
}

void AudioSourceComp::InternalStop() {
    isPaused_ = false;
    UpdateVolumeToken.Cancel();
    if (Engine::SoundSource* s = source.Get()) s->Stop();
    // Runs after the source has stopped, so the action finds the sound already ended.
    FinishStopAction();
    // A loop left running would wake after its wait, set another clip and start the sound again.
    if (randomLooping_.IsRunning()) StopRoutine(randomLooping_);
    randomLooping_ = {};
}

void AudioSourceComp::InternalStop(float fadeDuration) {
    // Drops a level left by an earlier FadeIn, so the fade works from the play's full volume.
    volumeModifier = 1.0f;
    UpdateVolumeToken.Cancel();
    // The real stop is handed over as the second callback. The source, the stop action and the
    // random loop are not touched here, and the component still counts as playing during the fade.
    UpdateVolumeToken =
        CallbackManager::PeriodicCallbackInverse(this, MID_UPDATE_VOLUME, MID_INTERNAL_STOP, fadeDuration);
}

void AudioSourceComp::Pause() {
    UpdateVolumeToken.Cancel();
    if (Engine::SoundSource* s = source.Get()) s->Pause();
    // Keeps isPlaying true while the engine source is held.
    isPaused_ = true;
}

void AudioSourceComp::Pause(float fadeDuration) {
    volumeModifier = 1.0f;
    UpdateVolumeToken.Cancel();
    UpdateVolumeToken =
        CallbackManager::PeriodicCallbackInverse(this, MID_UPDATE_VOLUME, MID_PAUSE, fadeDuration);
}

void AudioSourceComp::Resume() {
    UpdateVolumeToken.Cancel();
    volumeModifier = 1.0f;
    // A faded pause leaves the volume turned down, so it is restored before the source sounds
    // again.
    UpdateVolume(1.0f);
    if (Engine::SoundSource* s = source.Get()) s->UnPause();
    isPaused_ = false;
}

void AudioSourceComp::Resume(float fadeDuration) {
    UpdateVolumeToken.Cancel();
    volumeModifier = 1.0f;
    if (Engine::SoundSource* s = source.Get()) s->UnPause();
    isPaused_ = false;
    // The volume is not put to full first, as the immediate resume does, since that would be heard
    // as a jump ahead of the fade.
    UpdateVolumeToken = CallbackManager::PeriodicCallback(this, MID_UPDATE_VOLUME, fadeDuration);
}

void AudioSourceComp::FadeIn(float fadeDuration, float vm) {
    FinishStopAction();
    // This level outlasts the fade: 0.5 holds the play at half its normal volume until a new play,
    // a resume or a faded stop or pause sets the modifier back to 1.
    volumeModifier = vm;
    UpdateVolumeToken.Cancel();
    UpdateVolumeToken = CallbackManager::PeriodicCallback(this, MID_UPDATE_VOLUME, fadeDuration);
}

void AudioSourceComp::FinishStopAction() {
    if (!stopAction.Value()) return;
    // The action is taken out and the member cleared before the call. An action that stops or
    // replays this component comes back into this method and must find nothing, or it would run
    // again.
    Action action = std::move(stopAction);
    stopAction = nullptr;
    action();
}

std::shared_ptr<const Engine::SoundClip> AudioSourceComp::GetRandomClip() const {
    if (item == nullptr) return nullptr;
    return item->AudioClips[item->AudioClips.GetRandom()];
}

void AudioSourceComp::StartRandomLooping() {
    if (randomLooping_.IsRunning()) StopRoutine(randomLooping_);
    randomLooping_ = StartRoutine(RandomLooping(Engine::Ref<AudioSourceComp>(this)));
}

Engine::Routine AudioSourceComp::RandomLooping(Engine::Ref<AudioSourceComp> self) {
    for (;;) {
        // Looked up again after each wait, because the component may have been destroyed in the
        // meantime.
        AudioSourceComp* comp = self.Get();
        if (comp == nullptr) co_return;
        comp->setClip(comp->GetRandomClip());
        comp->_InternalPlay();
        const float wait = comp->length();
        if (!(wait > 0.0f)) co_return; // a missing clip would spin every frame
        co_await CoroutineHandler::WaitForSecondsEnumerator(wait, false);
    }
}

void AudioSourceComp::WaitForMusicEnd(Action action) {
    CoroutineHandler* host = CoroutineHandler::Instance();
    // Without a handler to run the wait, the action is dropped.
    if (host == nullptr) return;
    // The wait runs on the shared handler, not on this component, and carries the serial of the
    // play that is current now.
    host->StartRoutine(WaitForEnd(Engine::Ref<AudioSourceComp>(this), playSerial, std::move(action)));
}

Engine::Routine AudioSourceComp::WaitForEnd(Engine::Ref<AudioSourceComp> self, std::uint64_t serial,
                                            Action action) {
    AudioSourceComp* comp = self.Get();
    if (comp == nullptr) {
        co_return;
    }
    // Replaces a stop action set earlier without running it.
    comp->stopAction = std::move(action);
    for (;;) {
        comp = self.Get();
        // A changed serial means the component has gone on to another play, whose stop action must
        // not be run from here.
        if (comp == nullptr || comp->playSerial != serial) co_return;
        Engine::SoundSource* s = comp->source.Get();
        if (s == nullptr || !s->IsPlaying()) break;
        co_await Engine::NextFrame{};
    }
    // Does nothing if a stop or replay has already used up the action.
    comp->FinishStopAction();
}

// ---- handles

AudioSourceComp* AudioPlayHandle::Get() const {
    AudioSourceComp* comp = comp_.Get();
    // A handle made for serial 7 gives null once the component's serial has moved to 8, even
    // though the component itself still exists.
    return comp != nullptr && comp->playSerial == serial_ ? comp : nullptr;
}

bool AudioPlayHandle::IsPlaying() const {
    AudioSourceComp* comp = Get();
    return comp != nullptr && comp->isPlaying();
}

namespace AudioSourceCompExtension {
void Stop(AudioSourceComp* comp) {
    if (comp != nullptr) comp->InternalStop();
}
void Stop(AudioSourceComp* comp, float fadeDuration) {
    if (comp != nullptr) comp->InternalStop(fadeDuration);
}
void Stop(const AudioPlayHandle& handle) { Stop(handle.Get()); }
void Stop(const AudioPlayHandle& handle, float fadeDuration) { Stop(handle.Get(), fadeDuration); }
} // namespace AudioSourceCompExtension
