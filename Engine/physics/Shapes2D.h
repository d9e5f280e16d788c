#pragma once

#include "Engine/physics/Shape2D.h"

#include <vector>

namespace Engine {

// An upright rectangle centred on the offset, turned and scaled with the object.
class BoxShape2D : public Shape2D {
public:
    Vector2 Size() const { return size_; }
    void SetSize(Vector2 size);

protected:
    void BuildShapes(ShapeSink& sink) const override;

private:
    Vector2 size_{1.0f, 1.0f};
};

// A circle; the radius grows with the larger of the object's x and y scale.
class CircleShape2D : public Shape2D {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    void BuildShapes(ShapeSink& sink) const override;

private:
    float radius_ = 0.5f;
};

// A closed outline. Up to eight points form their convex hull; a longer outline is split into
// a fan of triangles around its first point (right for convex outlines and for outlines whose
// every point the first one can see).
class PolygonShape2D : public Shape2D {
public:
    const std::vector<Vector2>& Points() const { return points_; }
    void SetPoints(std::vector<Vector2> points);

protected:
    void BuildShapes(ShapeSink& sink) const override;

private:
    std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

// An open line through its points, with no inside; both faces collide.
class EdgeShape2D : public Shape2D {
public:
    const std::vector<Vector2>& Points() const { return points_; }
    void SetPoints(std::vector<Vector2> points);

protected:
    void BuildShapes(ShapeSink& sink) const override;

private:
    std::vector<Vector2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
};

} // namespace Engine
