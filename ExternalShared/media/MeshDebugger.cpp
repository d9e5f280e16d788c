/*
 * Finds the owner's mesh drawer and drawer on first use and caches each, searching again whenever
 * the cached reference gives null.
 */
#include "ExternalShared/media/MeshDebugger.h"

#include "Engine/objects/SceneObject.h"
#include "Engine/render/MeshDrawer.h"

Engine::MeshDrawer* MeshDebugger::MeshFiler() {
    if (!m_MeshFiler.Get()) m_MeshFiler = Owner().GetComponent<Engine::MeshDrawer>();
    return m_MeshFiler.Get();
}

Engine::Drawer* MeshDebugger::Renderer() {
    if (!m_Renderer.Get()) m_Renderer = Owner().GetComponent<Engine::Drawer>();
    return m_Renderer.Get();
}
