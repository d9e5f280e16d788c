/*
 * Starts and stops sounds by their index in Sounds, with SourceComponents as a parallel list of
 * handles. Play records the handle of the play it starts; Stop reads it back and ends that play,
 * faded when FadeDuration is above zero.
 */
#include "ExternalShared/media/audio/AudioManagerPlayer.h"

AudioManagerPlayer::AudioManagerPlayer(std::vector<SoundEntry> sounds) : Sounds(std::move(sounds)) {}

void AudioManagerPlayer::VexoAwake() {
    VexoBehaviour::VexoAwake();
    SourceComponents.resize(Sounds.size());
}

void AudioManagerPlayer::Start() {
    if (PlayOnEnable && !Sounds.empty()) Play(0);
}

void AudioManagerPlayer::Play(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= Sounds.size()) return;
    SoundEntry& entry = Sounds[static_cast<std::size_t>(index)];
    if (!entry.Enabled()) return;
    // Sounds may have grown since awake, so the slots are extended before one is written.
    if (SourceComponents.size() < Sounds.size()) SourceComponents.resize(Sounds.size());
    AudioPlayHandle played = entry.PlayWithFade(&GetTransform(), FadeDuration);
    SourceComponents[static_cast<std::size_t>(index)] = played;
    AudioSourceComp* comp = played.Get();
    // An entry on global settings keeps the loop and pan its item gave it; the overrides below are
    // for the others.
    if (comp == nullptr || entry.UseGlobalSettings) return;
    if (ForceOnce) comp->setLoop(false);
    if (Play2D) comp->setPanLevel(0.0f);
}

void AudioManagerPlayer::Stop(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= Sounds.size()) return;
    if (!Sounds[static_cast<std::size_t>(index)].Enabled()) return;
    if (static_cast<std::size_t>(index) >= SourceComponents.size()) return;
    const AudioPlayHandle& played = SourceComponents[static_cast<std::size_t>(index)];
    if (FadeDuration > 0.0f)
        AudioSourceCompExtension::Stop(played, FadeDuration);
    else
        AudioSourceCompExtension::Stop(played);
}
