#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Vector3.h"
#include "Engine/objects/Ref.h"
#include "Engine/objects/Transform.h"
#include "ExternalShared/runtime/behaviours/BaseBehaviour.h"

// Pins an interface element to a point of the game world, after the frame's other work; it
// disappears (scale 0) while the point lies behind the camera.
class UIWorldFollower : public BaseBehaviour {
public:
    UIWorldFollower() = default;
    UIWorldFollower(const UIWorldFollower&) = default;

    Engine::Transform* FollowTransform() const { return followTransform.Get(); }
    // Enabled exactly when there is something to follow.
    void FollowTransform(Engine::Transform* transform);

    Engine::Ref<Engine::Transform> followTransform;

protected:
    void LateUpdate() override;

private:
    Engine::FreshOnCopy<Engine::Vector3> anchoredPosition3D;
};
