/*
 * Appends the mesh's vertices, moved to world space, and its triangles to the geometry, or nothing
 * when no mesh is set.
 */
#include "Engine/render/MeshDrawer.h"

#include "Engine/objects/Transform.h"

namespace Engine {

void MeshDrawer::BuildGeometry(DrawGeometry& out) {
    const Mesh* mesh = mesh_.Get();
    if (mesh == nullptr) return;
    const Matrix4x4 world = LocalToWorldMatrix(GetTransform());
    const std::size_t count = mesh->VertexCount();
    const auto& uvs = mesh->UVs();
    const auto& colors = mesh->Colors();
    for (std::size_t i = 0; i < count; ++i) {
        out.AddVertex(world.MapPointAffine(mesh->Vertices()[i]),
                      i < uvs.size() ? uvs[i] : Vector2{0.0f, 0.0f},
                      i < colors.size() ? colors[i] : Color32{255, 255, 255, 255});
    }
    // Indices are copied without an offset, so `out` must hold no vertices when this method
    // starts.
    out.indices.insert(out.indices.end(), mesh->Triangles().begin(), mesh->Triangles().end());
}

} // namespace Engine
