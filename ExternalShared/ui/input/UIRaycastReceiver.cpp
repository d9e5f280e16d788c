/*
 * Keeps a receiver listed in UIGraphicRegistry under its enclosing canvas while it is enabled.
 * m_Canvas remembers the canvas it was registered with, so each removal must run before that field
 * changes. Depth and culling are read from the target visual's renderer.
 */
#include "ExternalShared/ui/input/UIRaycastReceiver.h"

#include "Engine/objects/SceneObject.h"
#include "ExternalShared/ui/input/UIGraphicRegistry.h"

namespace Vexo::UI {

void UIRaycastReceiver::Awake() { m_Target = Owner().GetComponent<Engine::Visual>(); }

Engine::SurfaceRenderer* UIRaycastReceiver::CanvasRenderer() const {
    if (!isCanvasRendererCached) {
        Engine::Visual* target = m_Target.Get();
        // Leaves the flag unset, so the lookup is tried again once there is a target. Until then
        // Depth gives -1 and Culled gives true.
        if (target == nullptr) return nullptr;
        m_CanvasRender = &target->Renderer();
        isCanvasRendererCached = true;
    }
    return m_CanvasRender.Get();
}

int UIRaycastReceiver::Depth() const {
    const Engine::SurfaceRenderer* renderer = CanvasRenderer();
    return renderer ? renderer->AbsoluteDepth() : -1;
}

bool UIRaycastReceiver::Culled() const {
    const Engine::SurfaceRenderer* renderer = CanvasRenderer();
    return renderer == nullptr || renderer->Cull();
}

void UIRaycastReceiver::Register() {
    m_Canvas = Engine::Surface::Enclosing(Owner());
    UIGraphicRegistry::RegisterGraphicForCanvas(m_Canvas.Get(), this);
}

void UIRaycastReceiver::Unregister() { UIGraphicRegistry::UnregisterGraphicForCanvas(m_Canvas.Get(), this); }

void UIRaycastReceiver::OnEnable() { Register(); }

void UIRaycastReceiver::OnDisable() {
    Unregister();
    m_Canvas = nullptr;
}

void UIRaycastReceiver::OnBeforeParentChange() {
    // Must happen while m_Canvas still names the old canvas; OnParentChanged clears it and
    // registers under the new one.
    if (IsActiveAndEnabled()) Unregister();
}

void UIRaycastReceiver::OnParentChanged() {
    m_Canvas = nullptr;
    if (IsActiveAndEnabled()) Register();
}

void UIRaycastReceiver::OnSurfaceTreeChanged() {
    if (!IsActiveAndEnabled()) return;
    Engine::Surface* now = Engine::Surface::Enclosing(Owner());
    // Without this check an unrelated change in the tree would move the receiver to the end of its
    // list and alter the order among equal depths.
    if (now == m_Canvas.Get()) return;
    Unregister();
    m_Canvas = now;
    UIGraphicRegistry::RegisterGraphicForCanvas(now, this);
}

} // namespace Vexo::UI
