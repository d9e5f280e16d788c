#pragma once

#include "Engine/objects/Behaviour.h"

namespace Engine {

// Where the player hears from: positional sources are attenuated by their distance to the
// first enabled listener (to the origin while there is none). The master volume, the pause and
// the taps on the mixed output belong to the host's sound system.
class SoundListener : public Behaviour {
public:
    SoundListener() = default;
    SoundListener(const SoundListener&) = default;
    // Also when freed without callbacks (a host tearing down), so the mixer never reads it.
    ~SoundListener() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
