/*
 * Turns the singleton's own object into a world-space canvas with a raycaster, and keeps
 * references to both. Initialisation reuses components already on the object and adds the absent
 * ones, so it works for a bare object and for a prepared one.
 */
#include "ExternalShared/ui/WorldSpaceCanvasGUI.h"

#include "Engine/objects/SceneObject.h"
#include "Engine/render/Camera.h"
#include "ExternalShared/ui/CanvasProvision.h"

namespace Vexo::UI {

void WorldSpaceCanvasGUI::OnSingletonInitComplete() {
    Engine::SceneObject& object = Owner();
    object.SetLayer(5);
    Engine::Surface* canvas = object.GetComponent<Engine::Surface>();
    if (canvas == nullptr) canvas = object.AddComponent<Engine::Surface>();
    canvas->SetMode(Engine::SurfaceMode::WorldSpace);
    canvas->SetSortOrder(kSortOrder);
    canvas->SetPlaneDistance(1.0f);
    // The main camera is looked up at this moment, and the result may be null.
    canvas->SetWorldCamera(Engine::Camera::Main());
    EnsureEventSystem();
    Engine::VisualRaycaster* raycaster = object.GetComponent<Engine::VisualRaycaster>();
    if (raycaster == nullptr) raycaster = object.AddComponent<Engine::VisualRaycaster>();
    m_cachedCanvas = canvas;
    m_cachedGraphicRaycaster = raycaster;
    // Switched off and on so everything below sees the new mode at once.
    canvas->SetEnabled(false);
    canvas->SetEnabled(true);
}

void WorldSpaceCanvasGUI::RemapReferences(const Engine::CloneMap& map) {
    // The base class remaps its own references first; the two below then make a clone point at its
    // own canvas and raycaster instead of the source's.
    VexoSingleton<WorldSpaceCanvasGUI>::RemapReferences(map);
    m_cachedCanvas = map.Remap(m_cachedCanvas.Get());
    m_cachedGraphicRaycaster = map.Remap(m_cachedGraphicRaycaster.Get());
}

} // namespace Vexo::UI
