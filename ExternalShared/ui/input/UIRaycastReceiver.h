#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/objects/RectWatcher.h"
#include "Engine/objects/Ref.h"
#include "Engine/ui/Surface.h"
#include "Engine/ui/SurfaceRenderer.h"
#include "Engine/ui/Visual.h"

namespace Vexo::UI {

// Opts the visual on its object into hit-testing on the provided canvases: while enabled it is
// registered for its enclosing canvas, and follows parent and canvas changes.
class UIRaycastReceiver : public Engine::Behaviour, public Engine::RectWatcher {
public:
    UIRaycastReceiver() = default;
    UIRaycastReceiver(const UIRaycastReceiver&) = default;

    Engine::Visual* Target() const { return m_Target.Get(); }
    // The renderer's depth, -1 until the visual has been drawn.
    int Depth() const;
    bool Culled() const;
    Engine::Surface* RegisteredCanvas() const { return m_Canvas.Get(); }

    void OnBeforeParentChange() override;
    void OnParentChanged() override;
    void OnSurfaceTreeChanged() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // The canvas renderer of the target, looked up once.
    Engine::SurfaceRenderer* CanvasRenderer() const;
    void Register();
    void Unregister();

    Engine::FreshOnCopy<Engine::Ref<Engine::Visual>> m_Target;
    Engine::FreshOnCopy<Engine::Ref<Engine::Surface>> m_Canvas;
    mutable Engine::FreshOnCopy<Engine::Ref<Engine::SurfaceRenderer>> m_CanvasRender;
    mutable Engine::FreshOnCopy<bool> isCanvasRendererCached;
};

} // namespace Vexo::UI
