#pragma once

// What the clip's WAV and Ogg readers share; used by SoundClip*.cpp only.
#include "Engine/audio/SoundClip.h"

#include <cmath>
#include <memory>
#include <string>

namespace Engine::SoundClipParts {

constexpr int kMaxRate = 384000;

inline std::shared_ptr<const SoundClip> Fail(std::string* error, std::string message) {
    if (error != nullptr) *error = std::move(message);
    return nullptr;
}

// Samples that are no number play as silence rather than poisoning the mix.
inline float Audible(float value) { return std::isfinite(value) ? value : 0.0f; }

} // namespace Engine::SoundClipParts
