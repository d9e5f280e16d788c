#pragma once

#include "Engine/core/Color.h"
#include "Engine/core/Matrix4x4.h"
#include "Engine/core/Vector2.h"
#include "Engine/core/Vector3.h"
#include "ExternalShared/collections/VaryingLists.h"

#include <cstdint>
#include <memory>

namespace Engine {
class Mesh;
}

namespace Vexo::Helpers {

// Vertex data of a generated mesh: positions, first uv channel and triangle indices. A list
// that is null does not exist (the binary record leaves it out); the builder operations make
// the lists they append to. The lists grow by doubling and SoftClear keeps their arrays, so a
// builder refilled every frame stops allocating once it reached its working size.
class VertexHelper {
public:
    std::shared_ptr<VaryingVector3List> m_Positions;
    std::shared_ptr<VaryingVector2List> m_Uv0S;
    std::shared_ptr<VaryingIntList> m_Indicies;

    VertexHelper() = default;

    int currentVertCount() const { return m_Positions ? m_Positions->Length : 0; }
    int currentUvCount() const { return m_Uv0S ? m_Uv0S->Length : 0; }
    int currentIndexCount() const { return m_Indicies ? m_Indicies->Length : 0; }

    void SoftClear();

    // The colour is not kept: the meshes built here are tinted by their material.
    void AddVert(Engine::Vector3 position, Engine::Color color, Engine::Vector2 uv0);
    void AddVertFast(Engine::Vector3 position, Engine::Vector2 uv0);
    void AddVertFast(Engine::Vector3 position);
    void AddTriangle(int i0, int i1, int i2);
    void AddTriangle(std::uint16_t i0, std::uint16_t i1, std::uint16_t i2);

    // The array becomes the uv buffer and its length the uv count (an absent array empties it).
    void SetUVs(const Vexo::Array<Engine::Vector2>& uvs);
    // The array becomes the index buffer and its length the index count.
    void SetTriangles(const Vexo::Array<int>& indices);

    // Appends other's vertices and uvs, and its indices moved past this helper's vertices.
    // Other must have a uv for every position (ArgumentError otherwise, nothing changed).
    void Combine(const VertexHelper& other);
    void Offset(Engine::Vector3 offset);
    // Every position through the matrix as a point (its affine part).
    void Translate(const Engine::Matrix4x4& matrix);

    // Copies the mesh's vertices, uvs and indices into the lists.
    void LoadFromMesh(const Engine::Mesh& mesh);
    // Clears the mesh, gives it exactly the counted vertices, indices and uvs (the lists lend
    // their arrays; the mesh copies into storage it keeps) and recomputes its bounds.
    void FillMesh(Engine::Mesh& mesh) const;

    void Dispose();

private:
    VaryingVector3List& Positions();
    VaryingVector2List& Uvs();
    VaryingIntList& Indices();
};

} // namespace Vexo::Helpers
