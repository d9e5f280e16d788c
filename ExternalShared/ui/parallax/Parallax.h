#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Vector2.h"
#include "Engine/core/Vector3.h"
#include "ExternalShared/runtime/behaviours/VexoBehaviour.h"

// A scene layer that follows the parallax camera's movement by its own factors.
class Parallax : public VexoBehaviour {
public:
    float distanceX = 0.0f;
    float distanceY = 0.0f;
    // Kept for the templates; the movement does not use them.
    float smoothingX = 1.0f;
    float smoothingY = 1.0f;

    Parallax() = default;
    Parallax(const Parallax&) = default;

    void OnMove(Engine::Vector2 delta);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StopListening();

    Engine::FreshOnCopy<Engine::Vector3> cachedPosition;
    Engine::FreshOnCopy<int> listener;
};
