/*
 * Describes the concrete 2D colliders to the sink in their own space, before offset, scale and
 * rotation, which the sink applies. Each setter stores the new geometry and calls Refresh, which
 * rebuilds the fixtures of a simulated collider.
 */
#include "Engine/physics/Shapes2D.h"

#include <utility>

namespace Engine {

void BoxShape2D::SetSize(Vector2 size) {
    size_ = size;
    Refresh();
}

void BoxShape2D::BuildShapes(ShapeSink& sink) const {
    const float hx = size_.x * 0.5f;
    const float hy = size_.y * 0.5f;
    // Size (2, 1) gives corners from (-1, -0.5) to (1, 0.5). A zero side has no area, so the sink
    // adds nothing.
    const Vector2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    sink.Polygon(corners);
}

void CircleShape2D::SetRadius(float radius) {
    radius_ = radius;
    Refresh();
}

void CircleShape2D::BuildShapes(ShapeSink& sink) const { sink.Circle({0.0f, 0.0f}, radius_); }

void PolygonShape2D::SetPoints(std::vector<Vector2> points) {
    points_ = std::move(points);
    Refresh();
}

void PolygonShape2D::BuildShapes(ShapeSink& sink) const { sink.Polygon(points_); }

void EdgeShape2D::SetPoints(std::vector<Vector2> points) {
    points_ = std::move(points);
    Refresh();
}

void EdgeShape2D::BuildShapes(ShapeSink& sink) const {
    // Each neighbouring pair makes one edge, so three points give two. Comparing i + 1 avoids
    // unsigned wrap-around on an empty list.
    for (std::size_t i = 0; i + 1 < points_.size(); ++i)
        sink.Edge(points_[i], points_[i + 1]);
}

} // namespace Engine
