#pragma once

// The volume and mute settings held in the audio manager's asset.
struct AudioManagerSettings {
    bool IsAllMuted = false;
    bool IsMusicMuted = false;
    bool IsSoundEffectsMuted = false;
    float MasterVolume = 1.0f;
    float OverlayVolumeModifier = 1.0f;
    float MusicVolume = 1.0f;
    float SoundEffectsVolume = 1.0f;
    // The hearing distance of positional sounds whose item sets none of its own.
    float PanDistance = 50.0f;
};
