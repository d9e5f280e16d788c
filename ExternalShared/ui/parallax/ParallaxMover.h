#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Rect.h"
#include "Engine/core/Vector2.h"
#include "ExternalShared/runtime/behaviours/VexoSingleton.h"
#include "ExternalShared/runtime/routines/Event.h"

// Keeps a two-axis offset that follows the device's tilt (or moves against the pointer) and
// hands it to every follower, once a frame on game time. It moves nothing itself.
class ParallaxMover : public VexoSingleton<ParallaxMover> {
public:
    static constexpr std::string_view TypeName = "ParallaxMover";

    // It always holds one listener that does nothing.
    static Vexo::Event<Engine::Vector2>& OnMove();

    bool AutoReposition = false;

    ParallaxMover() = default;
    ParallaxMover(const ParallaxMover&) = default;

    void RecachePosition() { currentPosition = {}; }
    // A two-axis offset has no z: nothing changes.
    void Reposition(float) {}
    static Engine::Rect screenRect();

    Engine::Vector2 CurrentPosition() const { return currentPosition; }

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    Engine::FreshOnCopy<Engine::Vector2> prevPosition;
    Engine::FreshOnCopy<Engine::Vector2> currentPosition;
    Engine::FreshOnCopy<bool> gyroEnabled;
    Engine::FreshOnCopy<bool> switchedGyroscopeOn;
};
