/*
 * Finds which registered receivers lie under a pointer and appends their visuals as hit records.
 * The public Raycast checks the canvas and its display, picks the event camera and rejects
 * pointers outside the view. The private overload then filters the canvas's receivers from
 * UIGraphicRegistry and sorts them by depth, and AppendVisualHits turns the result into records.
 * Canvas and camera are cached per raycaster, while the sorting list is shared by all of them.
 */
#include "ExternalShared/ui/input/UIGraphicRaycaster.h"

#include "Engine/loop/Host.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/render/Camera.h"
#include "Engine/render/Drawing.h"
#include "Engine/render/Screen.h"
#include "Engine/ui/StableSort.h"
#include "Engine/ui/Surface.h"
#include "Engine/ui/Visual.h"
#include "ExternalShared/ui/input/UIGraphicRegistry.h"
#include "ExternalShared/ui/input/UIRaycastReceiver.h"

namespace Vexo::UI {

BufferedList<UIRaycastReceiver*>& UIGraphicRaycaster::s_SortedGraphics() {
    // One scratch list for every raycaster: raycasts run one at a time on the main thread.
    static BufferedList<UIRaycastReceiver*> list(BufferedList<UIRaycastReceiver*>::MinimumBufferSize);
    return list;
}

Engine::Surface* UIGraphicRaycaster::canvas() const {
    // The flag marks the lookup as done, not the pointer, so an object without a canvas is not
    // searched again on each call.
    if (!isCanvasCached) {
        m_Canvas = Owner().GetComponent<Engine::Surface>();
        isCanvasCached = true;
    }
    return m_Canvas.Get();
}

Engine::Camera* UIGraphicRaycaster::eventCamera() {
    if (isEventCameraCached) return m_eventCamera.Get();
    // Set before the early returns, so that a null answer is cached as well. The canvas's mode and
    // camera are therefore read once, on the first call.
    isEventCameraCached = true;
    m_eventCamera = nullptr;
    const Engine::Surface* surface = canvas();
    if (surface == nullptr || surface->Mode() == Engine::SurfaceMode::Overlay) return nullptr;
    // A camera-space canvas without a camera gets none, while the modes left after these checks
    // fall back to the main camera.
    if (surface->Mode() == Engine::SurfaceMode::CameraSpace && surface->WorldCamera() == nullptr) return nullptr;
    Engine::Camera* camera = surface->WorldCamera();
    if (camera == nullptr)
        if (Engine::Host* host = Engine::Host::CurrentOrNull()) camera = host->Draw().MainCamera();
    m_eventCamera = camera;
    return camera;
}

int UIGraphicRaycaster::sortOrderPriority() const {
    const Engine::Surface* surface = canvas();
    if (surface && surface->Mode() == Engine::SurfaceMode::Overlay) return surface->SortOrder();
    return Engine::Raycaster::SortOrderPriority();
}

int UIGraphicRaycaster::renderOrderPriority() const {
    const Engine::Surface* surface = canvas();
    if (surface && surface->Mode() == Engine::SurfaceMode::Overlay) return surface->SortOrder();
    return Engine::Raycaster::RenderOrderPriority();
}

void UIGraphicRaycaster::Raycast(Engine::Surface& surface, const Engine::Camera* camera,
                                 Engine::Vector2 pointerPosition, BufferedList<UIRaycastReceiver*>& results) {
    BufferedList<UIRaycastReceiver*>& sorted = s_SortedGraphics();
    sorted.Clear();
    for (const Engine::Ref<UIRaycastReceiver>& entry : UIGraphicRegistry::GetGraphicsForCanvas(&surface)) {
        UIRaycastReceiver* receiver = entry.Get();
        // A depth of -1 means no renderer or nothing drawn yet. These cheap tests come before the
        // geometric one below.
        if (receiver == nullptr || receiver->Culled() || receiver->Depth() == -1) continue;
        Engine::Visual* target = receiver->Target();
        // Receivers without a target stop here, so the caller can read Target() from the results
        // without finding null.
        if (target == nullptr || !target->IsActiveAndEnabled()) continue;
        if (!target->Hit(pointerPosition, camera) || !Engine::GroupsBlockRaycasts(*target)) continue;
        sorted.Add(receiver);
    }
    // Sorts just the Length slots in use. Equal depths keep their registration order: 3, 7, 3
    // becomes 7, 3, 3 with the two 3s in the order they came.
    Engine::StableSortInPlace(sorted.Buffer.Data(), static_cast<std::size_t>(sorted.Length),
                              [](UIRaycastReceiver* a, UIRaycastReceiver* b) { return a->Depth() > b->Depth(); });
    results.Clear();
    for (int i = 0; i < sorted.Length; ++i) results.Add(sorted[i]);
    sorted.Clear();
}

void UIGraphicRaycaster::Raycast(const Engine::PointerData& eventData,
                                 std::vector<Engine::HitRecord>& resultAppendList) {
    Engine::Surface* surface = canvas();
    if (surface == nullptr || !surface->IsActiveAndEnabled()) return;
    // One display: every pointer is on display 0, at its own position.
    constexpr int display = 0;
    if (surface->TargetDisplay() != display) return;
    const Engine::Vector2 eventPosition = eventData.position;
    const Engine::Camera* camera = eventCamera();
    Engine::Vector2 viewport;
    if (camera == nullptr) {
        const Engine::Drawing& drawing = GetHost().Draw();
        float width = static_cast<float>(drawing.ScreenWidth());
        float height = static_cast<float>(drawing.ScreenHeight());
        if (display > 0 && display < Engine::Screen::DisplayCount()) {
            width = static_cast<float>(Engine::Screen::DisplayWidth(display));
            height = static_cast<float>(Engine::Screen::DisplayHeight(display));
        }
        // Without a camera the position is divided by the screen size: x = 960 on a width of 1920
        // gives 0.5.
        viewport = {eventPosition.x / width, eventPosition.y / height};
    } else {
        const Engine::Vector3 v = camera->ViewPointAtScreen({eventPosition.x, eventPosition.y, 0.0f});
        viewport = {v.x, v.y};
    }
    // Both edges count as inside, so exactly 0 and exactly 1 pass.
    if (viewport.x < 0.0f || viewport.x > 1.0f || viewport.y < 0.0f || viewport.y > 1.0f) return;
    Raycast(*surface, camera, eventPosition, m_RaycastResults);
    // Members serve as scratch space here, so the vector's storage is reused from one raycast to
    // the next. The visuals keep the depth order of the receivers.
    hitVisuals_.clear();
    for (int i = 0; i < m_RaycastResults.Length; ++i) hitVisuals_.push_back(m_RaycastResults[i]->Target());
    m_RaycastResults.Clear();
    Engine::AppendVisualHits(*this, *surface, eventData, camera, hitVisuals_.data(), hitVisuals_.size(),
                             m_IgnoreReversedGraphics, resultAppendList);
}

} // namespace Vexo::UI
