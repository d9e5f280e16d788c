/*
 * Builds mesh geometry in three growable lists, for positions, uvs and indices, and moves it to
 * and from an engine mesh. Writers reach the lists through private accessors that create them on
 * first use, while readers go by the counts, which are 0 for a list that does not exist. A list's
 * Length says how many elements are valid, and the buffer may be longer, so loops and FillMesh
 * stop at the count. A builder typically adds vertices and triangles, calls FillMesh, then
 * SoftClear before the next round.
 */
#include "ExternalShared/media/VertexHelper.h"

#include "Engine/render/Mesh.h"
#include "ExternalShared/collections/Errors.h"

#include <span>

namespace Vexo::Helpers {

VaryingVector3List& VertexHelper::Positions() {
    if (!m_Positions) m_Positions = std::make_shared<VaryingVector3List>();
    return *m_Positions;
}

VaryingVector2List& VertexHelper::Uvs() {
    if (!m_Uv0S) m_Uv0S = std::make_shared<VaryingVector2List>();
    return *m_Uv0S;
}

VaryingIntList& VertexHelper::Indices() {
    if (!m_Indicies) m_Indicies = std::make_shared<VaryingIntList>();
    return *m_Indicies;
}

void VertexHelper::SoftClear() {
    if (m_Positions) m_Positions->Length = 0;
    if (m_Uv0S) m_Uv0S->Length = 0;
    if (m_Indicies) m_Indicies->Length = 0;
}

void VertexHelper::AddVert(Engine::Vector3 position, Engine::Color, Engine::Vector2 uv0) {
    AddVertFast(position, uv0);
}

void VertexHelper::AddVertFast(Engine::Vector3 position, Engine::Vector2 uv0) {
    Positions().Add(position);
    Uvs().Add(uv0);
}

// Adds no uv, so the uv count falls behind the vertex count, and Combine refuses such a helper as
// its argument.
void VertexHelper::AddVertFast(Engine::Vector3 position) { Positions().Add(position); }

// Indices count from the start of the whole vertex list: with 4 vertices already present, the next
// one added is index 4.
void VertexHelper::AddTriangle(int i0, int i1, int i2) {
    VaryingIntList& list = Indices();
    list.Add(i0);
    list.Add(i1);
    list.Add(i2);
}

void VertexHelper::AddTriangle(std::uint16_t i0, std::uint16_t i1, std::uint16_t i2) {
    AddTriangle(static_cast<int>(i0), static_cast<int>(i1), static_cast<int>(i2));
}

void VertexHelper::SetUVs(const Vexo::Array<Engine::Vector2>& uvs) {
    Uvs().Buffer = uvs;
    // The member can be used directly because Uvs() on the line above has created the list.
    m_Uv0S->Length = uvs.LengthOrZero();
}

void VertexHelper::SetTriangles(const Vexo::Array<int>& indices) {
    Indices().Buffer = indices;
    m_Indicies->Length = indices.LengthOrZero();
}

void VertexHelper::Combine(const VertexHelper& other) {
    const int count = other.currentVertCount();
    // Checked before anything is appended, so a refusal leaves this helper as it was. Uvs beyond
    // the vertex count are accepted but not copied.
    if (other.currentUvCount() < count)
        throw Vexo::ArgumentError("The other mesh has fewer uvs than vertices.");
    // Must be read before the positions are appended. With 4 vertices here, other's triangle 0, 1,
    // 2 becomes 4, 5, 6.
    const int base = currentVertCount();
    if (count > 0) {
        Positions().AddRange(other.m_Positions->Buffer, count);
        Uvs().AddRange(other.m_Uv0S->Buffer, count);
    }
    const int indices = other.currentIndexCount();
    if (indices == 0) return;
    VaryingIntList& list = Indices();
    // Room is made before the source pointer is taken: if other is this same helper, growing could
    // replace the array the pointer refers to.
    list.MakeLargerThan(list.Length + indices);
    const int* source = other.m_Indicies->Buffer.Data();
    for (int i = 0; i < indices; ++i)
        list.Add(source[i] + base);
}

void VertexHelper::Offset(Engine::Vector3 offset) {
    const int count = currentVertCount();
    // The position list may not exist when the count is 0, so its buffer is touched only when
    // there is something to move.
    Engine::Vector3* p = count > 0 ? m_Positions->Buffer.Data() : nullptr;
    for (int i = 0; i < count; ++i)
        p[i] = p[i] + offset;
}

// Rewrites the positions in place, so repeated calls accumulate; uvs and indices stay as they are.
void VertexHelper::Translate(const Engine::Matrix4x4& matrix) {
    const int count = currentVertCount();
    Engine::Vector3* p = count > 0 ? m_Positions->Buffer.Data() : nullptr;
    for (int i = 0; i < count; ++i)
        p[i] = matrix.MapPointAffine(p[i]);
}

void VertexHelper::LoadFromMesh(const Engine::Mesh& mesh) {
    const auto& vertices = mesh.Vertices();
    const auto& uvs = mesh.UVs();
    const auto& triangles = mesh.Triangles();
    SetUVs(Vexo::Array<Engine::Vector2>::CopyOf(uvs.data(), static_cast<int>(uvs.size())));
    Positions().Buffer =
        Vexo::Array<Engine::Vector3>::CopyOf(vertices.data(), static_cast<int>(vertices.size()));
    m_Positions->Length = static_cast<int>(vertices.size());
    Vexo::Array<int> indices(static_cast<int>(triangles.size()));
    for (std::size_t i = 0; i < triangles.size(); ++i)
        indices[static_cast<int>(i)] = static_cast<int>(triangles[i]);
    SetTriangles(indices);
}

void VertexHelper::FillMesh(Engine::Mesh& mesh) const {
    mesh.Clear();
    const int vertices = currentVertCount();
    const int uvs = currentUvCount();
    const int indices = currentIndexCount();
    // Indices of 16 bits reach 0 to 65535, enough for 65536 vertices; one more vertex needs the
    // 32-bit format.
    if (vertices > 65536) mesh.SetIndexFormat(Engine::IndexFormat::UInt32);
    if (vertices > 0)
        mesh.SetVertices(std::span<const Engine::Vector3>(m_Positions->Buffer.Data(), vertices));
    // int and unsigned int may alias; a negative index becomes one the mesh refuses.
    if (indices > 0)
        mesh.SetTriangles(
            std::span<const std::uint32_t>(reinterpret_cast<const std::uint32_t*>(m_Indicies->Buffer.Data()),
                                           static_cast<std::size_t>(indices)));
    if (uvs > 0) mesh.SetUVs(std::span<const Engine::Vector2>(m_Uv0S->Buffer.Data(), uvs));
    mesh.UpdateBounds();
}

// Drops this helper's references, so a list shared with another holder lives on there. The helper
// stays usable, as the accessors create new lists on the next write.
void VertexHelper::Dispose() {
    m_Positions.reset();
    m_Uv0S.reset();
    m_Indicies.reset();
}

} // namespace Vexo::Helpers
