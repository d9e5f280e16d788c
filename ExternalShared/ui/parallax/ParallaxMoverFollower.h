#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Vector2.h"
#include "Engine/core/Vector3.h"
#include "ExternalShared/runtime/behaviours/VexoBehaviour.h"

// Places itself at its start position plus the parallax mover's offset times its factors.
class ParallaxMoverFollower : public VexoBehaviour {
public:
    float distanceX = 0.0f;
    float distanceY = 0.0f;
    // Kept for the templates; the placement does not use them.
    float smoothingX = 1.0f;
    float smoothingY = 1.0f;

    ParallaxMoverFollower() = default;
    ParallaxMoverFollower(const ParallaxMoverFollower&) = default;

    void OnMove(Engine::Vector2 position);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StopListening();

    Engine::FreshOnCopy<Engine::Vector3> cachedPosition;
    Engine::FreshOnCopy<Engine::Vector2> startPosition;
    Engine::FreshOnCopy<int> listener;
};
