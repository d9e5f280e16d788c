/*
 * Fits a world-space panel to a camera's view at a chosen distance. OnEnable only adapts the width
 * to the screen's shape, while Handle does the full placement: rotation, position, size and scale.
 * Handle writes the whole reference size, so it replaces the width that OnEnable set.
 */
#include "ExternalShared/ui/WorldSpacePanelPositioner.h"

#include "Engine/loop/Host.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "Engine/render/Camera.h"
#include "Engine/render/Drawing.h"
#include "Engine/ui/Surface.h"
#include "ExternalShared/ui/OptimizedCanvasScaler.h"

#include <cmath>
#include <numbers>

namespace Vexo::UI {

void WorldSpacePanelPositioner::OnEnable() {
    Engine::RectangleTransform* rect = Owner().GetRectangleTransform();
    const Engine::Drawing& drawing = GetHost().Draw();
    // Both heights are divisors below, so zero leaves the panel as it is.
    if (rect == nullptr || drawing.ScreenHeight() <= 0 || m_ReferenceResolution.y == 0.0f) return;
    const float screenAspect = static_cast<float>(drawing.ScreenWidth()) / static_cast<float>(drawing.ScreenHeight());
    const float referenceAspect = m_ReferenceResolution.x / m_ReferenceResolution.y;
    Engine::Vector2 size = rect->SizeDelta();
    // An 800 by 600 reference on a 1920 by 1080 screen gives a width of about 1066.7; the current
    // height is kept.
    size.x = screenAspect / referenceAspect * m_ReferenceResolution.x;
    rect->SetSizeDelta(size);
}

void WorldSpacePanelPositioner::Handle() {
    Engine::Surface* canvas = Engine::Surface::Enclosing(Owner());
    Engine::Camera* camera = canvas ? canvas->WorldCamera() : nullptr;
    // The main camera stands in when there is no enclosing canvas or it has no camera.
    if (camera == nullptr) camera = Engine::Camera::Main();
    if (camera == nullptr) return;
    Engine::Transform& transform = GetTransform();
    const Engine::Transform& eye = camera->GetTransform();
    // Rotation must come first, because Forward() on the next line then gives the camera's viewing
    // direction.
    transform.SetRotation(eye.Rotation());
    transform.SetPosition(eye.Position() + transform.Forward() * PlaneDistance);
    const float halfAngle = camera->FieldOfView() * 0.5f * std::numbers::pi_v<float> / 180.0f;
    // Height of the view at PlaneDistance: a 60 degree field of view at distance 1 gives about
    // 1.155.
    const float viewHeight = 2.0f * PlaneDistance * std::tan(halfAngle);
    const float viewWidth = viewHeight * camera->Aspect();
    if (Engine::RectangleTransform* rect = Owner().GetRectangleTransform()) rect->SetSizeDelta(m_ReferenceResolution);
    // With match 0 this is the view width over the reference width, so the scaled panel spans the
    // view exactly from side to side.
    const float s =
        OptimizedCanvasScaler::ScaleFor({viewWidth, viewHeight}, m_ReferenceResolution, m_MatchWidthOrHeight);
    transform.SetLocalScale({s, s, s});
}

} // namespace Vexo::UI
