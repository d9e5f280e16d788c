#pragma once

#include "Engine/core/Color32.h"
#include "Engine/core/Vector2.h"
#include "Engine/core/Vector3.h"
#include "Engine/render/DrawGeometry.h"

#include <cstdint>
#include <vector>

namespace Engine {

// One vertex of an interface mesh, as a mesh rewriter reads and writes it.
struct UiVertex {
    Vector3 position{};
    Color32 color{255, 255, 255, 255};
    Vector2 uv{};
};

// The vertices and triangles a visual builds for its mesh, in the visual's local space.
// Kept by the visual and cleared between builds, so a rebuild allocates nothing once warm.
class VertexStream {
public:
    void Clear() {
        vertices_.clear();
        indices_.clear();
    }
    int VertexCount() const { return static_cast<int>(vertices_.size()); }
    int IndexCount() const { return static_cast<int>(indices_.size()); }

    void AddVertex(Vector3 position, Color32 color, Vector2 uv) {
        vertices_.push_back({position, color, uv});
    }
    void AddVertex(const UiVertex& vertex) { vertices_.push_back(vertex); }
    void AddTriangle(int a, int b, int c) {
        indices_.push_back(static_cast<uint32_t>(a));
        indices_.push_back(static_cast<uint32_t>(b));
        indices_.push_back(static_cast<uint32_t>(c));
    }
    // Corners bottom-left, top-left, top-right, bottom-right.
    void AddQuad(const UiVertex (&corners)[4]) {
        const int first = VertexCount();
        for (const UiVertex& v : corners)
            AddVertex(v);
        AddTriangle(first, first + 1, first + 2);
        AddTriangle(first + 2, first + 3, first);
    }
    // A rectangle with uvs spanning `uv`.
    void AddRect(float xMin, float yMin, float xMax, float yMax, Color32 color, Vector2 uvMin,
                 Vector2 uvMax) {
        const UiVertex corners[4] = {{{xMin, yMin, 0.0f}, color, {uvMin.x, uvMin.y}},
                                     {{xMin, yMax, 0.0f}, color, {uvMin.x, uvMax.y}},
                                     {{xMax, yMax, 0.0f}, color, {uvMax.x, uvMax.y}},
                                     {{xMax, yMin, 0.0f}, color, {uvMax.x, uvMin.y}}};
        AddQuad(corners);
    }

    // Out of range reads answer a default vertex; out of range writes do nothing.
    UiVertex GetVertex(int index) const {
        return index >= 0 && index < VertexCount() ? vertices_[static_cast<std::size_t>(index)] : UiVertex{};
    }
    void SetVertex(int index, const UiVertex& vertex) {
        if (index >= 0 && index < VertexCount()) vertices_[static_cast<std::size_t>(index)] = vertex;
    }
    std::vector<UiVertex>& Vertices() { return vertices_; }
    const std::vector<UiVertex>& Vertices() const { return vertices_; }
    std::vector<uint32_t>& Indices() { return indices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }

private:
    std::vector<UiVertex> vertices_;
    std::vector<uint32_t> indices_;
};

// A component that rewrites the vertex stream of the visual on its object, after the visual
// built it; several run in the order of the object's components.
class MeshRewriter {
public:
    virtual ~MeshRewriter() = default;
    virtual void RewriteMesh(VertexStream& stream) = 0;
};

} // namespace Engine
