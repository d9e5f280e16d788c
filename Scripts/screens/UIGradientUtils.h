#pragma once

#include "Engine/core/Color.h"
#include "Engine/core/Rect.h"
#include "Engine/core/Vector2.h"
#include "Engine/ui/VertexStream.h"

#include <array>

namespace Quabb::UI {

// The helpers of the gradient effect: a 2x3 matrix that maps a rectangle's local points onto
// the gradient's axis, the axis of an angle, and interpolations of colours and vertices.
namespace UIGradientUtils {

struct Matrix2x3 {
    float m00 = 1.0f, m01 = 0.0f, m02 = 0.0f;
    float m10 = 0.0f, m11 = 1.0f, m12 = 0.0f;

    // The first row is written with its y term subtracted; only the second row is read.
    Engine::Vector2 operator*(Engine::Vector2 v) const {
        return {m00 * v.x - m01 * v.y + m02, m10 * v.x + m11 * v.y + m12};
    }
};

// Maps `rect` so that its points project onto `dir` from 0 to 1.
Matrix2x3 LocalPositionMatrix(const Engine::Rect& rect, Engine::Vector2 dir);
// The unit axis of an angle in degrees.
Engine::Vector2 RotationDir(float angle);
// The axis as it falls on a rectangle that is not square.
Engine::Vector2 CompensateAspectRatio(const Engine::Rect& rect, Engine::Vector2 dir);

// Two-step unclamped interpolation across four corner colours.
Engine::Color Bilerp(Engine::Color a1, Engine::Color a2, Engine::Color b1, Engine::Color b2,
                     Engine::Vector2 t);
// Where value falls between a and b; 0 for an empty range.
float InverseLerp(float a, float b, float value);
// Every attribute of two vertices, unclamped.
Engine::UiVertex Lerp(const Engine::UiVertex& a, const Engine::UiVertex& b, float t);
// The corners of the unit square.
inline constexpr std::array<Engine::Vector2, 4> VerticePositions{
    Engine::Vector2{0.0f, 1.0f}, Engine::Vector2{1.0f, 1.0f}, Engine::Vector2{1.0f, 0.0f},
    Engine::Vector2{0.0f, 0.0f}};

} // namespace UIGradientUtils

} // namespace Quabb::UI
