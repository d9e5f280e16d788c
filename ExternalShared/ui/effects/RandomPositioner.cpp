/*
 * Shifts an object once at its start by an offset drawn separately for each axis; an axis of 0
 * stays put.
 */
#include "ExternalShared/ui/effects/RandomPositioner.h"

#include "Engine/core/Random.h"
#include "Engine/objects/Transform.h"

void RandomPositioner::Start() {
    const Engine::Vector3 offset{Engine::Random::Range(0.0f, axis.x), Engine::Random::Range(0.0f, axis.y),
                                 Engine::Random::Range(0.0f, axis.z)};
    GetTransform().SetPosition(GetTransform().Position() + offset);
}
