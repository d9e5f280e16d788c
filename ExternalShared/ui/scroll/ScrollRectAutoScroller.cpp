/*
 * Adds to the scroll view's vertical velocity each frame and keeps the horizontal part; with no
 * view found, the frame does nothing.
 */
#include "ExternalShared/ui/scroll/ScrollRectAutoScroller.h"

#include "Engine/loop/Time.h"
#include "Engine/objects/SceneObject.h"

namespace Vexo::UI {

void ScrollRectAutoScroller::Update() {
    Engine::ScrollView* view = view_.Get();
    if (view == nullptr) return;
    Engine::Vector2 velocity = view->Velocity();
    velocity.y += Speed * Engine::Time::UnscaledDeltaTime();
    view->SetVelocity(velocity);
    cachedVelocity = velocity;
}

} // namespace Vexo::UI
