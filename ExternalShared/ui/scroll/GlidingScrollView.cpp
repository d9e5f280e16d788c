/*
 * Starts a periodic callback for each glide and places the content between the stored start and
 * target on every call.
 */
#include "ExternalShared/ui/scroll/GlidingScrollView.h"

#include "Engine/objects/RectangleTransform.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"

namespace Vexo::UI {

void GlidingScrollView::GlideContentTo(Engine::Vector2 target, float seconds) {
    Engine::RectangleTransform* content = Content();
    if (content == nullptr) return;
    TargetPosition = target;
    StartPosition = content->AnchoredPosition();
    StopMovement();
    // The previous glide must end first, or two callbacks would both move the content.
    ScrollActionToken.Cancel();
    ScrollActionToken = CallbackManagement::CallbackManager::PeriodicCallback(this, MID_SCROLL_ACTION, seconds, true);
}

void GlidingScrollView::OnCallback(int methodID, float time) {
    if (callbackDisabled) {
        ScrollActionToken.Cancel();
        return;
    }
    if (methodID != MID_SCROLL_ACTION || !MayGlide()) return;
    // Each place is computed from the start, so errors do not add up: from 0 to -400, a time of
    // 0.25 gives -100.
    if (Engine::RectangleTransform* content = Content())
        content->SetAnchoredPosition(StartPosition + (TargetPosition - StartPosition) * time);
}

void GlidingScrollView::OnDisable() {
    Engine::ScrollView::OnDisable();
    ScrollActionToken.Cancel();
}

void GlidingScrollView::OnDestroy() {
    // Set before the base teardown, so a callback that still arrives only cancels its token.
    callbackDisabled = true;
    Engine::ScrollView::OnDestroy();
}

} // namespace Vexo::UI
