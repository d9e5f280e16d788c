/*
 * Turns a list of points into a flat ribbon, one separate quad per pair of neighbours, widened in
 * the xy plane. Width and colour blend by point index, not by distance along the line.
 */
#include "Engine/render/LineDrawer.h"

#include "Engine/objects/Transform.h"

#include <cmath>

namespace Engine {

// A negative count empties the line; shrinking drops the last points.
void LineDrawer::SetPositionCount(int count) {
    points_.resize(count < 0 ? 0 : static_cast<std::size_t>(count));
}

Vector3 LineDrawer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) return Vector3::Zero();
    return points_[static_cast<std::size_t>(index)];
}

void LineDrawer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= PositionCount()) return;
    points_[static_cast<std::size_t>(index)] = position;
}

void LineDrawer::BuildGeometry(DrawGeometry& out) {
    const std::size_t count = points_.size();
    if (count < 2) return;
    const Matrix4x4 world = worldSpace_ ? Matrix4x4::Identity() : LocalToWorldMatrix(GetTransform());
    const float last = static_cast<float>(count - 1);
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const Vector3 a = world.MapPointAffine(points_[i]);
        const Vector3 b = world.MapPointAffine(points_[i + 1]);
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        // Points that differ only in z have no sideways direction, and dividing by zero length
        // would spoil the vertices.
        if (!(length > 0.0f)) continue;
        const float t0 = static_cast<float>(i) / last, t1 = static_cast<float>(i + 1) / last;
        // Three points give t 0, 0.5 and 1; widths 2 to 4 make the middle half-width 1.5.
        const float h0 = (startWidth_ + (endWidth_ - startWidth_) * t0) * 0.5f;
        const float h1 = (startWidth_ + (endWidth_ - startWidth_) * t1) * 0.5f;
        // The direction turned a quarter left: (1, 0) gives (0, 1).
        const Vector3 side{-dy / length, dx / length, 0.0f};
        const Color32 c0 = ToColor32(Color::LerpUnbounded(startColor_, endColor_, t0));
        const Color32 c1 = ToColor32(Color::LerpUnbounded(startColor_, endColor_, t1));
        // Corners run around the quad, so both triangles share the first-to-third diagonal and the
        // same winding.
        const uint32_t first = out.AddVertex(a - side * h0, {t0, 0.0f}, c0);
        out.AddVertex(b - side * h1, {t1, 0.0f}, c1);
        out.AddVertex(b + side * h1, {t1, 1.0f}, c1);
        out.AddVertex(a + side * h0, {t0, 1.0f}, c0);
        out.AddTriangle(first, first + 1, first + 2);
        out.AddTriangle(first, first + 2, first + 3);
    }
}

} // namespace Engine
