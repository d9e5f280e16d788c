#pragma once

#include "ExternalShared/media/audio/SoundEntry.h"
#include "ExternalShared/runtime/behaviours/VexoBehaviour.h"

#include <vector>

// A scene component that plays and stops its own list of sounds, optionally on start.
class AudioManagerPlayer : public VexoBehaviour {
public:
    AudioManagerPlayer() = default;
    explicit AudioManagerPlayer(std::vector<SoundEntry> sounds);

    bool PlayOnEnable = false;
    float FadeDuration = 0.0f;
    bool Play2D = false;
    bool ForceOnce = false;
    std::vector<SoundEntry> Sounds;
    // One slot per entry: the play each started last.
    std::vector<AudioPlayHandle> SourceComponents;

    void Play(int index);
    void Stop(int index);

protected:
    void VexoAwake() override;
    void Start() override;
};
