/*
 * Projects a world point to the screen in the late update and places an interface element there.
 * With no main camera or target the element stays as it was.
 */
#include "ExternalShared/ui/effects/UIWorldFollower.h"

#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/render/Camera.h"
#include "Engine/ui/Surface.h"

void UIWorldFollower::FollowTransform(Engine::Transform* transform) {
    followTransform = transform;
    SetEnabled(transform != nullptr);
}

void UIWorldFollower::LateUpdate() {
    Engine::Camera* camera = Engine::Camera::Main();
    Engine::Transform* target = followTransform.Get();
    if (camera == nullptr || target == nullptr) return;
    const Engine::Vector3 p = camera->ScreenPointOf(target->Position());
    const Engine::Surface* surface = Engine::Surface::Enclosing(Owner());
    // Screen pixels are divided by the surface's scale: at a factor of 2, pixel 400 becomes 200. A
    // missing surface or a factor of 0 counts as 1.
    const float s = surface != nullptr && surface->ScaleFactor() > 0.0f ? surface->ScaleFactor() : 1.0f;
    anchoredPosition3D = {p.x / s, p.y / s, 0.0f};
    Engine::Transform& own = GetTransform();
    if (auto* rect = dynamic_cast<Engine::RectangleTransform*>(&own)) {
        rect->SetAnchoredPosition({anchoredPosition3D.x, anchoredPosition3D.y});
        // Read after the anchored position is set, so x and y keep its result and just z is
        // flattened.
        const Engine::Vector3& local = rect->LocalPosition();
        rect->SetLocalPosition({local.x, local.y, 0.0f});
    } else {
        own.SetLocalPosition(anchoredPosition3D);
    }
    own.SetLocalScale(p.z < 0.0f ? Engine::Vector3{0.0f, 0.0f, 0.0f} : Engine::Vector3{1.0f, 1.0f, 1.0f});
}
