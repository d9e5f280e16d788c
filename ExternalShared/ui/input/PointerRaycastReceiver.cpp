/*
 * Keeps a flag saying whether the canvas groups allow interaction, refreshed on enable and on
 * every group change. Hit tests answer from that flag alone, whatever the point, and the mesh
 * stays empty.
 */
#include "ExternalShared/ui/input/PointerRaycastReceiver.h"

#include "ExternalShared/ui/widgets/UIExtension.h"

namespace Vexo::UI {

void PointerRaycastReceiver::OnEnable() {
    Engine::Visual::OnEnable();
    m_GroupsAllowInteraction = UIExtension::IsCanvasGroupInteractable(GetTransform());
    Renderer().Clear();
}

void PointerRaycastReceiver::OnGroupsChanged() {
    m_GroupsAllowInteraction = UIExtension::IsCanvasGroupInteractable(GetTransform());
}

void PointerRaycastReceiver::BuildMesh(Engine::VertexStream& stream) { stream.Clear(); }

bool PointerRaycastReceiver::AcceptsHit(Engine::Vector2) const { return m_GroupsAllowInteraction; }

} // namespace Vexo::UI
