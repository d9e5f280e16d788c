/*
 * Builds one offset per frame from the tilt or from pointer movement, optionally draws it back
 * towards zero, and sends it to the listeners. What is sent is the whole offset, not the change
 * since the last frame, so a listener must not add the values up.
 */
#include "ExternalShared/ui/parallax/ParallaxMover.h"

#include "Engine/input/Gyroscope.h"
#include "Engine/input/Input.h"
#include "Engine/loop/Time.h"
#include "Engine/render/Camera.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/ui/parallax/ParallaxTilt.h"

#include <memory>

Vexo::Event<Engine::Vector2>& ParallaxMover::OnMove() {
    static std::unique_ptr<Vexo::Event<Engine::Vector2>> event;
    if (!event) {
        event = std::make_unique<Vexo::Event<Engine::Vector2>>();
        event->Add([](Engine::Vector2) {});
        FrameworkStatics::AddReset([] { event.reset(); });
    }
    return *event;
}

Engine::Rect ParallaxMover::screenRect() { return ParallaxTilt::ScreenRect(); }

void ParallaxMover::Start() {
    VexoSingleton::Start();
    if (Engine::Gyroscope::Available()) {
        Engine::Gyroscope::SetEnabled(true);
        gyroEnabled = true;
        switchedGyroscopeOn = true;
    }
    // The offset starts from zero in either mode.
    RecachePosition();
}

void ParallaxMover::OnDisable() {
    // The mode stays: enabled again, it keeps to the (now switched off) gyroscope.
    if (switchedGyroscopeOn) Engine::Gyroscope::SetEnabled(false);
    switchedGyroscopeOn = false;
    VexoSingleton::OnDisable();
}

void ParallaxMover::Update() {
    const float delta = Engine::Time::DeltaTime();
    if (gyroEnabled) {
        currentPosition =
            ParallaxTilt::Step(currentPosition, Engine::Gyroscope::RotationRateUnbiased(), delta);
    } else if (ParallaxTilt::PointerOnScreen()) {
        if (Engine::Camera* camera = Engine::Camera::Main()) {
            const Engine::Vector2 pointer = Engine::Input::PointerPosition();
            const Engine::Vector3 viewport = camera->ViewPointAtScreen({pointer.x, pointer.y, 0.0f});
            // Viewport coordinates less 0.5 put the zero point at the middle of the view.
            const Engine::Vector2 o{viewport.x - 0.5f, viewport.y - 0.5f};
            // Only pointer movement counts, not where it rests. If it goes from 0 to 0.1 with a
            // delta of 0.02, the offset changes by 0.2 * -0.1 = -0.02.
            currentPosition =
                Engine::Vector2::Lerp(currentPosition, currentPosition + prevPosition - o, 10.0f * delta);
            // Stored after use, so that the next frame measures its movement from here.
            prevPosition = o;
        }
    }
    if (AutoReposition) currentPosition = Engine::Vector2::Lerp(currentPosition, {}, delta);
    OnMove().Invoke(currentPosition);
}
