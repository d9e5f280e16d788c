/*
 * Each update moves the camera from the tilt or the pointer, then sends the change since the last
 * frame to the listeners. The start pose taken by RecachePosition is the base for both modes. What
 * currentPosition means depends on gyroEnabled: an offset from the start with the gyroscope, a
 * full position without it.
 */
#include "ExternalShared/ui/parallax/ParallaxCamera.h"

#include "Engine/input/Gyroscope.h"
#include "Engine/input/Input.h"
#include "Engine/loop/Time.h"
#include "Engine/render/Camera.h"
#include "Engine/render/Screen.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/ui/parallax/ParallaxTilt.h"

#include <memory>

Vexo::Event<Engine::Vector2>& ParallaxCamera::OnMove() {
    static std::unique_ptr<Vexo::Event<Engine::Vector2>> event;
    // Built on first use, and again on the first call after a reset has dropped it.
    if (!event) {
        event = std::make_unique<Vexo::Event<Engine::Vector2>>();
        event->Add([](Engine::Vector2) {});
        FrameworkStatics::AddReset([] {
            event.reset();
            DisableParallax = false;
        });
    }
    return *event;
}

Engine::Rect ParallaxCamera::screenRect() { return ParallaxTilt::ScreenRect(); }

Engine::Transform* ParallaxCamera::cam() {
    if (m_cam.Get() == nullptr) {
        if (Engine::Camera* main = Engine::Camera::Main()) m_cam = &main->GetTransform();
    }
    return m_cam.Get();
}

void ParallaxCamera::SwitchGyroscopeOn() {
    if (DisableParallax || !Engine::Gyroscope::Available()) return;
    Engine::Gyroscope::SetEnabled(true);
    gyroEnabled = true;
    switchedGyroscopeOn = true;
}

void ParallaxCamera::OnEnable() {
    VexoSingleton::OnEnable();
    SwitchGyroscopeOn();
}

void ParallaxCamera::Start() {
    VexoSingleton::Start();
    SwitchGyroscopeOn();
    // This comes after the gyroscope switch because gyroEnabled decides whether the current
    // position starts at zero or at the camera's place.
    RecachePosition();
}

void ParallaxCamera::OnDisable() {
    // Only a gyroscope that this component switched on is switched off; gyroEnabled keeps its
    // value, so the mode stays.
    if (switchedGyroscopeOn) Engine::Gyroscope::SetEnabled(false);
    switchedGyroscopeOn = false;
    VexoSingleton::OnDisable();
}

void ParallaxCamera::RecachePosition() {
    Engine::Transform* camera = cam();
    if (camera == nullptr) return;
    startPosition = camera->Position();
    startRotation = camera->Rotation();
    // With the gyroscope the current position is an offset from the start, so it starts at 0.
    currentPosition = gyroEnabled ? Engine::Vector3{0.0f, 0.0f, 0.0f} : startPosition;
    previousPosition = currentPosition;
}

void ParallaxCamera::Reposition(float z) {
    // In gyroscope mode the current position is an offset whose z stays 0, so only the start takes
    // the new depth.
    if (!gyroEnabled) currentPosition.z = z;
    startPosition.z = z;
}

void ParallaxCamera::Update() {
    Engine::Transform* camera = cam();
    if (DisableParallax || camera == nullptr) return;
    const float delta = Engine::Time::DeltaTime();
    if (gyroEnabled) {
        const Engine::Vector2 offset = ParallaxTilt::Step({currentPosition.x, currentPosition.y},
                                                          Engine::Gyroscope::RotationRateUnbiased(), delta);
        currentPosition = {offset.x, offset.y, 0.0f};
        camera->SetPosition({startPosition.x + offset.x, startPosition.y + offset.y, startPosition.z});
    } else if (ParallaxTilt::PointerOnScreen()) {
        const Engine::Vector2 pointer = Engine::Input::PointerPosition();
        const Engine::Vector3 o{pointer.x / static_cast<float>(Engine::Screen::Width()) - 0.5f,
                                pointer.y / static_cast<float>(Engine::Screen::Height()) - 0.5f, 0.0f};
        // The pointer's distance from the screen centre, -0.5 to 0.5 per axis, is turned by the
        // start rotation so that the camera shifts along its own axes. With a delta of 0.02 it
        // covers 6% of the way to the target.
        const Engine::Vector3 target = startPosition + startRotation * o;
        currentPosition = Engine::Vector3::Lerp(currentPosition, target, 3.0f * delta);
        camera->SetPosition(currentPosition);
    }
    // The pull home runs after the camera was placed, so it shows in the camera's position at a
    // later placement, but already counts in this frame's movement.
    if (AutoReposition) {
        const Engine::Vector3 home = gyroEnabled ? Engine::Vector3{} : startPosition;
        currentPosition = Engine::Vector3::Lerp(currentPosition, home, delta);
    }
    // Going from x 1.0 to 1.2 sends -0.2, which a layer with distanceX 0.5 turns into a shift of
    // -0.1.
    const Engine::Vector3 moved = previousPosition - currentPosition;
    previousPosition = currentPosition;
    OnMove().Invoke({moved.x, moved.y});
}
