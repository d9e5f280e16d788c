#pragma once

#include "Engine/core/Vector3.h"
#include "ExternalShared/runtime/behaviours/VexoBehaviour.h"

// Turns its object about its own axes, on unscaled time, so it also turns in a pause.
class Rotator : public VexoBehaviour {
public:
    // Degrees per second about each axis.
    Engine::Vector3 Speed{};

    Rotator() = default;
    Rotator(const Rotator&) = default;

protected:
    void Update() override;
};
