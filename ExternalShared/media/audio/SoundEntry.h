#pragma once

#include "ExternalShared/media/audio/AudioSourceComp.h"

#include <optional>
#include <string>

namespace Engine {
class Transform;
}

enum class AudioPan { Auto = 0, Force2D = 1, Force3D = 2 };

// A sound named on a scene component, with its own volume, pitch and placement (or the
// item's own settings), remembering the play it started last.
struct SoundEntry {
    bool UseGlobalSettings = false;
    std::string Name;
    float Pitch = 1.0f;
    float Volume = 1.0f;
    AudioPan Pan = AudioPan::Auto;
    std::optional<bool> enabled;
    AudioPlayHandle m_AudioSourceComp;

    // False for an empty name and "None"; worked out once.
    bool Enabled();
    const AudioItem* Item() const;
    float Length() const;
    AudioPlayHandle Play(Engine::Transform* transform);
    AudioPlayHandle PlayWithFade(Engine::Transform* transform, float fadeDuration);
    AudioPlayHandle PlayOverlay();
    // Stops the remembered play, only while it is still this entry's.
    void Stop();
};
