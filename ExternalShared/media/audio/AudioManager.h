#pragma once

#include "Engine/core/Vector3.h"
#include "Engine/objects/Ref.h"
#include "ExternalShared/media/audio/AudioItem.h"
#include "ExternalShared/media/audio/AudioManagerSettings.h"
#include "ExternalShared/media/audio/AudioSourceComp.h"
#include "ExternalShared/runtime/callbacks/CallbackInterfaces.h"
#include "ExternalShared/runtime/callbacks/JobCancellationToken.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Transform;
}

struct SoundEntry;

// The hook through which a content bundle hands out the objects it creates; sounds create none.
class IAssetBundleCreator {
public:
    virtual ~IAssetBundleCreator() = default;
    virtual std::vector<std::string> GetAssetBundleObjects(int bundleID) = 0;
};

// The audio system's settings asset and its static front: the sound table, the volume and mute
// settings, the pool of playing sources, and the play, preload, volume and mute operations.
// Every play returns a handle on the pooled source that plays it (empty when nothing started).
class AudioManager : public IAssetBundleCreator, public CallbackManagement::ICallbackReceiver {
public:
    static constexpr int POOL_COUNT = 20;
    static constexpr int MID_UPDATE_OVERLAY_VOLUME = 0;
    static constexpr int MID_DISABLE_OVERLAY = 1;
    static constexpr float kOverlayFade = 0.5f;

    // One sound of the table by name, as the generated table names them.
    struct GeneratedAudioObject {
        std::string Name;

        AudioPlayHandle Play() const;
        AudioPlayHandle Play(Engine::Transform* transform) const;
        AudioPlayHandle PlayAt(int index, Engine::Transform* transform) const;
        AudioPlayHandle PlayWithVolume(float volume) const;
        AudioPlayHandle PlayOverLay(float modifier) const;
        void PreLoad() const;
        void PreLoad(int index) const;
        void Sync(float perc) const { (void)perc; }
    };

    AudioManager() = default;
    ~AudioManager() override;
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    std::vector<AudioItem> AudioItems;
    AudioManagerSettings Settings;
    float overlayModifier = 1.0f;
    CallbackManagement::JobCancellationToken UpdateOverlayVolumeToken;

    // ---- the loaded manager and the pool

    // Loaded on first use from the resource "AudioManager" (a sound table), else empty.
    static AudioManager& Instance();
    static void SetInstanceFromBundle(std::unique_ptr<AudioManager> manager);
    static void ClearCaches();
    static const std::vector<Engine::Ref<AudioSourceComp>>& Pool();
    static AudioSourceComp* CurrentOverLay();
    // Process-wide switches nothing in the game sets.
    static bool& recording();
    static bool& disableOverlay();
    static bool& playeOverlayasNormal();

    // ---- plays
    static AudioPlayHandle PlaySound(std::string_view name);
    static AudioPlayHandle PlaySound(std::string_view name, int clipIndex, Engine::Transform* parent);
    static AudioPlayHandle PlaySound(std::string_view name, float volume);
    static AudioPlayHandle PlaySound(std::string_view name, float volume, const Engine::Vector3& position);
    static AudioPlayHandle PlaySound(std::string_view name, const Engine::Vector3& position);
    static AudioPlayHandle PlaySound(std::string_view name, const Engine::Vector3& position,
                                     Engine::Transform* parent);
    static AudioPlayHandle PlaySound(std::string_view name, float volume, Engine::Transform* parent);
    static AudioPlayHandle PlaySound(float pitch, std::string_view name);
    static AudioPlayHandle PlaySound(std::string_view name, Engine::Transform* parent);
    static AudioPlayHandle PlaySound(const SoundEntry& entry, Engine::Transform* parent);
    // The by-name core: none for a name not in the table.
    static AudioPlayHandle PlaySound(std::string_view name, std::optional<float> volume,
                                     std::optional<Engine::Vector3> position, Engine::Transform* parent,
                                     std::optional<float> pitch, int clipIndex);
    // By index into the table; none for an index outside it.
    static AudioPlayHandle PlaySoundById(int id, int clipIndex = -1);
    static AudioPlayHandle PlaySoundById(int id, Engine::Transform* parent);
    static AudioPlayHandle PlaySoundById(int id, std::optional<float> volume);
    // The item core.
    static AudioPlayHandle PlaySound(AudioItem& item, std::optional<float> volume = std::nullopt,
                                     std::optional<Engine::Vector3> position = std::nullopt,
                                     Engine::Transform* parent = nullptr,
                                     std::optional<float> pitch = std::nullopt, int clipIndex = -1);
    static AudioPlayHandle PlayOverlay(std::string_view name, float volumeModifier);
    static AudioPlayHandle PlayButtonSound();
    static AudioPlayHandle Hello(std::string_view name) { return PlaySound(name); }
    static int Counter();

    static void Preload(std::string_view name, int clipIndex = -1);
    static void PreloadAllSFX();
    static bool GetAudioItemIs3D(std::string_view name);
    // Seconds of clip 0; -1 for an unknown name or a clip that does not load.
    static float GetAudioItemLength(std::string_view name);
    // The first item of that name, or none.
    static AudioItem* FindItem(std::string_view name);

    // ---- volumes and mutes
    static float MasterVolume();
    static void SetMasterVolume(float value);
    static float MusicVolume();
    static void SetMusicVolume(float value);
    static float SoundEffectsVolume();
    static void SetSoundEffectsVolume(float value);
    static bool IsMusicMuted();
    static void SetIsMusicMuted(bool value);
    static bool IsSoundEffectsMuted();
    static void SetIsSoundEffectsMuted(bool value);
    static void MuteEverything() { Instance().MuteAll(); }
    static void UnMuteEverything() { Instance().UnMuteAll(); }
    static void MuteMusic() { Instance().MuteAllMusic(); }
    static void UnMuteMusic() { Instance().UnMuteAllMusic(); }
    static void MuteSoundEffects() { Instance().MuteAllSoundEffects(); }
    static void UnMuteSoundEffects() { Instance().UnMuteAllSoundEffects(); }

    // ---- instance operations
    bool IsAllMuted() const { return Settings.IsAllMuted; }
    void MuteAll();
    void UnMuteAll();
    void MuteAllMusic();
    void UnMuteAllMusic();
    void MuteAllSoundEffects();
    void UnMuteAllSoundEffects();
    void UpdateVolumeSettings();
    void RemoveAllMissingSources();
    void UpdateOverlayVolume(float t);
    void DisableOverlay();
    // Plays every item marked to play on load (nothing calls it).
    void PlayOnAwakeItems();
    void ResetPool();

    std::vector<std::string> GetAssetBundleObjects(int bundleID) override;
    void OnCallback(int methodID, float time) override;
    virtual void FreeTokens();

    // Whether a sound of this type is muted by the current flags.
    bool MutesType(SoundType type) const;

private:
    static AudioSourceComp* ChooseSource();
    static AudioSourceComp* NewSource();
    static void StartOverlayRestore();
};
