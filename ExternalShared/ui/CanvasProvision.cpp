/*
 * Turns one canvas request into a configured canvas object and makes sure an event router exists.
 * MakeProvidedCanvas keeps no record of what it makes, so each call adds another object; reuse is
 * left to the providers that call it. Mode, parent and sort order are set first, then the scaler
 * gets its inputs and is made to compute, and the raycaster is settled last.
 */
#include "ExternalShared/ui/CanvasProvision.h"

#include "Engine/objects/Lifetime.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/ui/EventRouter.h"
#include "ExternalShared/ui/OptimizedCanvasScaler.h"
#include "ExternalShared/ui/input/SharedEventSystem.h"
#include "ExternalShared/ui/input/UIGraphicRaycaster.h"

#include <string>

namespace Vexo::UI {

namespace {
constexpr int kUiLayer = 5;
}

// The template may be null, which gives a bare object, so the components below are looked up and
// added only if absent. An overlay request of order 0 with width match, a raycaster and 1366 by
// 768 is named "OverlayCanvas_0_HR_1366x768".
Engine::Surface* MakeProvidedCanvas(Engine::Surface* prefab, Engine::Transform& parent, Engine::SurfaceMode mode,
                                    int order, bool isWidthMatch, bool useRaycaster, int width, int height) {
    Engine::SceneObject* object = prefab ? Engine::Instantiate(prefab->Owner())
                                         : Engine::SceneObject::Create("Canvas", Engine::TransformKind::Rect);
    object->SetLayer(kUiLayer);
    // A name per request: the runtime atlas is kept per canvas name, and canvases should not
    // share one by accident.
    object->SetName(std::string(mode == Engine::SurfaceMode::Overlay ? "OverlayCanvas" : "ScreenSpaceCanvas") + "_" + std::to_string(order) + "_" +
                    (isWidthMatch ? "H" : "W") + (useRaycaster ? "R" : "N") + "_" + std::to_string(width) + "x" +
                    std::to_string(height));
    Engine::Surface* canvas = object->GetComponent<Engine::Surface>();
    if (canvas == nullptr) canvas = object->AddComponent<Engine::Surface>();
    canvas->SetMode(mode);
    object->GetTransform().SetParent(&parent, true);
    canvas->SetSortOrder(order);
    // A provider switches its template off at start, so a copy of it has to be switched on here.
    object->SetActive(true);

    OptimizedCanvasScaler* scaler = object->GetComponent<OptimizedCanvasScaler>();
    if (scaler == nullptr) scaler = object->AddComponent<OptimizedCanvasScaler>();
    scaler->setReferenceResolution({static_cast<float>(width), static_cast<float>(height)});
    // With 1 the scale follows the height alone: a 1080-high screen against 768 gives 1.40625.
    scaler->setMatchWidthOrHeight(isWidthMatch ? 1.0f : 0.0f);
    // The scaler computes in OnEnable, so switching it off and on applies the size and match just
    // set.
    scaler->SetEnabled(false);
    scaler->SetEnabled(true);

    UIGraphicRaycaster* raycaster = object->GetComponent<UIGraphicRaycaster>();
    if (useRaycaster && raycaster == nullptr) object->AddComponent<UIGraphicRaycaster>();
    // The template copy may bring a raycaster along; a request without one has it removed before
    // the canvas is returned.
    if (!useRaycaster && raycaster != nullptr) Engine::DestroyNow(raycaster);
    return canvas;
}

void EnsureEventSystem() {
    // An existing router is left in place, so several providers can call this as they initialise.
    if (Engine::EventRouter::Current() == nullptr) SharedEventSystem::Initilize();
}

} // namespace Vexo::UI
