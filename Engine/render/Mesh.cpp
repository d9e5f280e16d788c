/*
 * Fills a mesh's vertex lists and checks each new index list against them. The check uses the
 * positions and index format held at that moment, so SetVertices and SetIndexFormat come before
 * SetTriangles.
 */
#include "Engine/render/Mesh.h"

#include "Engine/core/Log.h"
#include "Engine/render/Drawing.h"

namespace Engine {

Mesh* Mesh::Create(std::string name) {
    return CurrentDrawing().Adopt(std::unique_ptr<Mesh>(new Mesh(std::move(name))));
}

// The index format is not reset here.
void Mesh::Clear() {
    positions_.clear();
    uvs_.clear();
    colors_.clear();
    indices_.clear();
    bounds_ = Bounds{};
}

void Mesh::SetVertices(std::span<const Vector3> positions) {
    positions_.assign(positions.begin(), positions.end());
    UpdateBounds();
}

void Mesh::SetUVs(std::span<const Vector2> uvs) { uvs_.assign(uvs.begin(), uvs.end()); }

void Mesh::SetColors(std::span<const Color32> colors) { colors_.assign(colors.begin(), colors.end()); }

bool Mesh::CheckIndices() {
    const uint32_t limit = static_cast<uint32_t>(positions_.size());
    const uint32_t formatLimit = format_ == IndexFormat::UInt16 ? 65536u : 0xFFFFFFFFu;
    for (uint32_t index : indices_) {
        // With 4 vertices the highest index allowed is 3. The 16-bit bound only matters for meshes
        // of more than 65536 vertices.
        if (index >= limit || index >= formatLimit) {
            Log::Error("mesh \"" + Name() + "\": index " + std::to_string(index) + " names no vertex of " +
                           std::to_string(limit),
                       this);
            indices_.clear();
            return false;
        }
    }
    // An empty list passes, as 0 is a multiple of 3; a list of 7 is dropped whole, not cut to 6.
    if (indices_.size() % 3 != 0) {
        Log::Error("mesh \"" + Name() + "\": " + std::to_string(indices_.size()) +
                       " indices are not whole triangles",
                   this);
        indices_.clear();
        return false;
    }
    return true;
}

bool Mesh::SetTriangles(std::span<const uint32_t> indices) {
    indices_.assign(indices.begin(), indices.end());
    return CheckIndices();
}

bool Mesh::SetTriangles(std::span<const uint16_t> indices) {
    indices_.assign(indices.begin(), indices.end());
    return CheckIndices();
}

void Mesh::UpdateBounds() {
    if (positions_.empty()) {
        bounds_ = Bounds{};
        return;
    }
    // Starting from a real point keeps the origin out: x values 5 and 7 give 5 to 7, not 0 to 7.
    Vector3 lo = positions_.front(), hi = positions_.front();
    for (const Vector3& p : positions_) {
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    bounds_.SetMinMax(lo, hi);
}

} // namespace Engine
