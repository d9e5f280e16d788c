#include "ExternalShared/ui/effects/UIScaleMeshEffect.h"

#include "Engine/objects/SceneObject.h"
#include "Engine/ui/Visual.h"

void UIScaleMeshEffect::scaleFactor(float value) {
    m_scaleFactor = value;
    if (Engine::Visual* graphic = GetComponent<Engine::Visual>()) graphic->SetVerticesDirty();
}

void UIScaleMeshEffect::ModifyMesh(Engine::VertexStream& vh) {
    if (!Enabled() || !Owner().ActiveInTree()) return;
    // The triangles stay as they are; only the corners move, so nothing is rebuilt or allocated.
    for (Engine::UiVertex& vertex : vh.Vertices()) vertex.position = vertex.position * m_scaleFactor;
}
