#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/ui/Raycaster.h"
#include "ExternalShared/collections/BufferedList.h"

#include <vector>

namespace Engine {
class Camera;
class Surface;
class Visual;
} // namespace Engine

namespace Vexo::UI {

class UIRaycastReceiver;

// The raycaster of the provided canvases: it tests only the receivers registered for its
// canvas, not every visual drawn on it, deepest first. Its canvas and event camera are looked
// up once and kept.
class UIGraphicRaycaster : public Engine::Raycaster {
public:
    UIGraphicRaycaster() = default;
    UIGraphicRaycaster(const UIGraphicRaycaster&) = default;

    bool ignoreReversedGraphics() const { return m_IgnoreReversedGraphics; }
    void ignoreReversedGraphics(bool value) { m_IgnoreReversedGraphics = value; }

    void Raycast(const Engine::PointerData& eventData, std::vector<Engine::HitRecord>& resultAppendList) override;
    // None for an overlay, and for a camera-space canvas without a camera; else the canvas's
    // camera or the main one. Computed on first use.
    Engine::Camera* eventCamera();
    // The canvas's sorting order on an overlay, else the base's.
    int sortOrderPriority() const;
    // The canvas's render order on an overlay (overlays draw in sorting order), else the base's.
    int renderOrderPriority() const;

    Engine::Camera* EventCamera() const override { return const_cast<UIGraphicRaycaster*>(this)->eventCamera(); }
    int SortOrderPriority() const override { return sortOrderPriority(); }
    int RenderOrderPriority() const override { return renderOrderPriority(); }

    Engine::Surface* canvas() const;

private:
    // The registered receivers under the point that are drawn and accept it, deepest first,
    // into `results`.
    static void Raycast(Engine::Surface& canvas, const Engine::Camera* camera, Engine::Vector2 pointerPosition,
                        BufferedList<UIRaycastReceiver*>& results);

    bool m_IgnoreReversedGraphics = true;
    mutable Engine::FreshOnCopy<Engine::Ref<Engine::Surface>> m_Canvas;
    mutable Engine::FreshOnCopy<bool> isCanvasCached;
    Engine::FreshOnCopy<Engine::Ref<Engine::Camera>> m_eventCamera;
    Engine::FreshOnCopy<bool> isEventCameraCached;
    Engine::FreshOnCopy<BufferedList<UIRaycastReceiver*>> m_RaycastResults;
    Engine::FreshOnCopy<std::vector<Engine::Visual*>> hitVisuals_;
    static BufferedList<UIRaycastReceiver*>& s_SortedGraphics();
};

} // namespace Vexo::UI
