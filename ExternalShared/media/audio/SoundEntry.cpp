/*
 * Plays one configured sound through the audio manager and keeps the handle of its last play for
 * Stop. With global settings the item decides the placement; otherwise the entry itself is handed
 * over and its Pan sets the blend.
 */
#include "ExternalShared/media/audio/SoundEntry.h"

#include "ExternalShared/media/audio/AudioManager.h"

bool SoundEntry::Enabled() {
    // The answer is kept, so a later change of Name has no effect on it unless enabled is reset.
    if (!enabled) enabled = !Name.empty() && Name != "None";
    return *enabled;
}

const AudioItem* SoundEntry::Item() const {
    for (const AudioItem& item : AudioManager::Instance().AudioItems) {
        if (item.Name == Name) return &item;
    }
    return nullptr;
}

float SoundEntry::Length() const { return AudioManager::GetAudioItemLength(Name); }

AudioPlayHandle SoundEntry::Play(Engine::Transform* transform) {
    if (!Enabled()) return m_AudioSourceComp;
    if (UseGlobalSettings) {
        const bool is3D = AudioManager::GetAudioItemIs3D(Name);
        m_AudioSourceComp = AudioManager::PlaySound(Name, is3D ? transform : nullptr);
        return m_AudioSourceComp;
    }
    float blend = 0.0f;
    Engine::Transform* parent = nullptr;
    if (Pan == AudioPan::Force3D) {
        // A 3D sound needs a place to play from; without one nothing starts and the previous
        // handle is returned.
        if (transform == nullptr) return m_AudioSourceComp;
        parent = transform;
        blend = 1.0f;
    }
    AudioPlayHandle played = AudioManager::PlaySound(*this, parent);
    if (AudioSourceComp* comp = played.Get()) comp->setPanLevel(blend);
    m_AudioSourceComp = played;
    return played;
}

AudioPlayHandle SoundEntry::PlayWithFade(Engine::Transform* transform, float fadeDuration) {
    AudioPlayHandle played = Play(transform);
    if (fadeDuration > 0.0f) {
        if (AudioSourceComp* comp = played.Get()) comp->FadeIn(fadeDuration, 1.0f);
    }
    return played;
}

AudioPlayHandle SoundEntry::PlayOverlay() {
    if (!Enabled()) return {};
    // The handle is not remembered, so Stop does not reach an overlay.
    return AudioManager::PlayOverlay(Name, 0.3f);
}

void SoundEntry::Stop() { AudioSourceCompExtension::Stop(m_AudioSourceComp); }
