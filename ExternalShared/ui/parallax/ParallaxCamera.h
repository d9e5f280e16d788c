#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Quaternion.h"
#include "Engine/core/Rect.h"
#include "Engine/core/Vector2.h"
#include "Engine/core/Vector3.h"
#include "Engine/objects/Ref.h"
#include "Engine/objects/Transform.h"
#include "ExternalShared/runtime/behaviours/VexoSingleton.h"
#include "ExternalShared/runtime/routines/Event.h"

// Moves the main camera a little with the device's tilt (or, without a gyroscope, with the
// pointer) and tells every parallax layer how far it moved, once a frame on game time.
class ParallaxCamera : public VexoSingleton<ParallaxCamera> {
public:
    static constexpr std::string_view TypeName = "ParallaxCamera";

    static inline bool DisableParallax = false;
    // The camera's movement of each frame, reversed; it always holds one listener that does nothing.
    static Vexo::Event<Engine::Vector2>& OnMove();

    bool AutoReposition = false;

    ParallaxCamera() = default;
    ParallaxCamera(const ParallaxCamera&) = default;

    void RecachePosition();
    void Reposition(float z);
    static Engine::Rect screenRect();

    // With the gyroscope, the tilt offset from the start position; without, the camera's
    // place.
    Engine::Vector3 CurrentPosition() const { return currentPosition; }
    bool GyroEnabled() const { return gyroEnabled; }

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    Engine::Transform* cam();
    void SwitchGyroscopeOn();

    Engine::FreshOnCopy<Engine::Ref<Engine::Transform>> m_cam;
    Engine::FreshOnCopy<Engine::Vector3> startPosition;
    Engine::FreshOnCopy<Engine::Quaternion, &Engine::Quaternion::Identity> startRotation;
    Engine::FreshOnCopy<Engine::Vector3> currentPosition;
    Engine::FreshOnCopy<Engine::Vector3> previousPosition;
    Engine::FreshOnCopy<bool> gyroEnabled;
    Engine::FreshOnCopy<bool> switchedGyroscopeOn;
};
