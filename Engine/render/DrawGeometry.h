#pragma once

#include "Engine/core/Color32.h"
#include "Engine/core/Vector2.h"
#include "Engine/core/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

// Triangles to draw: positions (world units for renderers, target pixels for overlays), uvs,
// colours and indices. Kept and cleared between uses, so filling it again allocates nothing.
struct DrawGeometry {
    std::vector<Vector3> positions;
    std::vector<Vector2> uvs;
    std::vector<Color32> colors;
    std::vector<uint32_t> indices;

    void Clear() {
        positions.clear();
        uvs.clear();
        colors.clear();
        indices.clear();
    }
    // Room for `quads` more quads, so a drawer that knows its most can be filled without growth.
    void ReserveQuads(std::size_t quads) {
        positions.reserve(positions.size() + quads * 4);
        uvs.reserve(uvs.size() + quads * 4);
        colors.reserve(colors.size() + quads * 4);
        indices.reserve(indices.size() + quads * 6);
    }
    uint32_t VertexCount() const { return static_cast<uint32_t>(positions.size()); }
    uint32_t AddVertex(Vector3 position, Vector2 uv, Color32 color) {
        positions.push_back(position);
        uvs.push_back(uv);
        colors.push_back(color);
        return static_cast<uint32_t>(positions.size() - 1);
    }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
    // Corners in order bottom-left, bottom-right, top-right, top-left.
    void AddQuad(const Vector3 (&corners)[4], const Vector2 (&uv)[4], Color32 color) {
        const uint32_t first = AddVertex(corners[0], uv[0], color);
        AddVertex(corners[1], uv[1], color);
        AddVertex(corners[2], uv[2], color);
        AddVertex(corners[3], uv[3], color);
        AddTriangle(first, first + 1, first + 2);
        AddTriangle(first, first + 2, first + 3);
    }
};

} // namespace Engine
