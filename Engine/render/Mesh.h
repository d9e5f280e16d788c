#pragma once

#include "Engine/core/Bounds.h"
#include "Engine/core/Color32.h"
#include "Engine/core/Vector2.h"
#include "Engine/core/Vector3.h"
#include "Engine/render/Asset.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Engine {

enum class IndexFormat { UInt16, UInt32 };

// Triangles: positions, uvs, colours (white where missing) and indices. Setting lists copies
// them into storage the mesh keeps, so refilling a mesh of the same size allocates nothing.
class Mesh : public Asset {
public:
    static Mesh* Create(std::string name = "Mesh");

    void Clear();
    void SetVertices(std::span<const Vector3> positions);
    void SetUVs(std::span<const Vector2> uvs);
    void SetColors(std::span<const Color32> colors);
    // Indices that name no vertex are refused with a log error (the mesh keeps no triangles).
    // In the 16-bit format an index above 65535 is refused the same way.
    bool SetTriangles(std::span<const uint32_t> indices);
    bool SetTriangles(std::span<const uint16_t> indices);
    void SetIndexFormat(IndexFormat format) { format_ = format; }
    IndexFormat GetIndexFormat() const { return format_; }

    const std::vector<Vector3>& Vertices() const { return positions_; }
    const std::vector<Vector2>& UVs() const { return uvs_; }
    const std::vector<Color32>& Colors() const { return colors_; }
    const std::vector<uint32_t>& Triangles() const { return indices_; }
    std::size_t VertexCount() const { return positions_.size(); }

    // Of the positions, recomputed by UpdateBounds (and by SetVertices).
    const Bounds& GetBounds() const { return bounds_; }
    void UpdateBounds();

protected:
    explicit Mesh(std::string name) : Asset(std::move(name)) {}

private:
    bool CheckIndices();

    std::vector<Vector3> positions_;
    std::vector<Vector2> uvs_;
    std::vector<Color32> colors_;
    std::vector<uint32_t> indices_;
    IndexFormat format_ = IndexFormat::UInt16;
    Bounds bounds_;
};

} // namespace Engine
