#pragma once

#include "Engine/core/Vector3.h"
#include "Engine/objects/Behaviour.h"

// Moves its object once, when it starts, by a random offset from 0 to `axis` on each axis.
class RandomPositioner : public Engine::Behaviour {
public:
    Engine::Vector3 axis{};

    RandomPositioner() = default;
    RandomPositioner(const RandomPositioner&) = default;

protected:
    void Start() override;
};
