#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Scripts/platforms/WindowedMapObject.h"

#include <span>

namespace Engine {
class SpriteDrawer;
class Transform;
} // namespace Engine

namespace Quabb {

// The rotor of a ventilator seen edge on: while the character is inside its activity window,
// RotationTarget's x scale sweeps from -1 to 1 fifteen times a second.
class VentillatorAnimator : public WindowedMapObject<VentillatorAnimator> {
public:
    static constexpr int MID_ROTATE_ROTOR = 0;
    static constexpr float rotationSpeed = 30.0f;

    CallbackManagement::JobCancellationToken RotateRotorToken;
    Engine::Ref<Engine::Transform> RotationTarget;
    // Set in the template; the rotor's look comes from RotationTarget alone.
    Engine::Ref<Engine::SpriteDrawer> LeftPropeller;
    Engine::Ref<Engine::SpriteDrawer> RightPropeller;
    Engine::Vector3 newScale{1.0f, 1.0f, 1.0f};

    VentillatorAnimator() = default;
    VentillatorAnimator(const VentillatorAnimator&) = default;

    void WakeUp();
    void Sleep() { RotateRotorToken.Cancel(); }

    static std::span<const CallbackManagement::CallbackMethod<VentillatorAnimator>> CallbackMethods();

protected:
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    void RotateRotor(float dt);
};

} // namespace Quabb
