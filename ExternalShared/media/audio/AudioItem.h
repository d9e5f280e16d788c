#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class SoundClip;
}

enum class SoundType { SoundEffect = 0, Music = 1 };
enum class PlayMode { RandomAntiRepeat = 0, Random = 1, Sequential = 2, Reverse = 3 };
enum class MusicTypeEnum {
    Other = 1,
    Kingdom = 2,
    Forest = 4,
    Village = 8,
    Swamp = 16,
    Wasteland = 32,
    DwarvenMine = 64,
};

// Where a clip's bytes come from: a resource path of the shipped content and the content
// bundle it belongs to (0: built in).
struct ClipReference {
    std::string Path;
    int BundleID = 0;

    // Decoded through the host's clip cache; none when missing or unreadable.
    std::shared_ptr<const Engine::SoundClip> Load() const;
};

// The clips of one sound.
struct Clips {
    std::vector<ClipReference> bundleObjects;
    std::vector<std::string> _paths; // editor data

    int Length() const { return static_cast<int>(bundleObjects.size()); }
    // Clip i, loaded now; none outside [0, Length).
    std::shared_ptr<const Engine::SoundClip> operator[](int i) const;
    int GetRandom() const;
    void Preload() const;
    void Swap(int from, int to);
};

// One named sound of the table with its clips and play settings.
struct AudioItem {
    Clips AudioClips;
    std::vector<std::string> ClipNames;
    bool DontDestroyOnLoad = false;
    bool IsCollection = false;
    bool Loop = false;
    bool Is3D = false;
    bool Is3DDistanceOverridden = false;
    PlayMode Mode = PlayMode::RandomAntiRepeat;
    std::string Name;
    std::string NameOfSyncSource;
    float Pan2D = 0.0f;
    float Pitch = 1.0f;
    int Priority = 128;
    bool PlayOnAwake = false;
    float RandomPitch = 0.0f;
    float RandomVolume = 0.0f;
    bool SyncWithOtherAudioClip = false;
    SoundType Type = SoundType::SoundEffect;
    int MusicType = 0;
    float Volume = 1.0f;
    bool ImportToXcodeBundle = false;
    int MaxInstanceCount = -1;
    float MinVolumeDistance = 0.0f;
    float MaxVolumeDistance = 0.0f;

    // The bundle id of the first clip (0 without clips); setting it writes every clip's.
    int BundleID() const;
    void SetBundleID(int id);
    void Preload() const;

    // The clip index for the next play: `index` when given (the sequence stays where it is),
    // else by Mode; 0 for a single sound.
    int GetClipIndex(int index = -1);
    std::shared_ptr<const Engine::SoundClip> GetClip(int index = -1) {
        return AudioClips[GetClipIndex(index)];
    }

    int lastUsedClip() const { return lastUsedClip_; }

private:
    int lastUsedClip_ = -1;
};
