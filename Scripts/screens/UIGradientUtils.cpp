/*
 * Does the geometry and blending for gradients on interface meshes. An angle becomes an axis,
 * optionally corrected for the rectangle's shape, and the matrix built from it yields the gradient
 * position as its second coordinate.
 */
#include "Scripts/screens/UIGradientUtils.h"

#include "Engine/core/Math.h"

#include <cmath>

namespace Quabb::UI::UIGradientUtils {

Matrix2x3 LocalPositionMatrix(const Engine::Rect& rect, Engine::Vector2 dir) {
    const float cos = dir.x;
    const float sin = dir.y;
    const float ax = rect.XMin() / rect.width + 0.5f;
    // With YMin -50 and height 100 at angle 0, ay is 0 and m12 is 0.5, so y from -50 to 50 maps to
    // 0 to 1.
    const float ay = rect.YMin() / rect.height + 0.5f;
    Matrix2x3 m;
    m.m00 = cos / rect.width;
    m.m01 = sin / rect.height;
    m.m02 = -(ax * cos - ay * sin - 0.5f);
    m.m10 = sin / rect.width;
    m.m11 = cos / rect.height;
    m.m12 = -(ax * sin + ay * cos - 0.5f);
    return m;
}

Engine::Vector2 RotationDir(float angle) {
    const float radians = angle * 0.017453292f;
    return {std::cos(radians), std::sin(radians)};
}

// A 200 by 100 rectangle turns (0.707, 0.707) into (0.354, 0.707), normalized to (0.447, 0.894).
Engine::Vector2 CompensateAspectRatio(const Engine::Rect& rect, Engine::Vector2 dir) {
    const Engine::Vector2 scaled{dir.x * rect.height / rect.width, dir.y};
    return scaled.Normalized();
}

Engine::Color Bilerp(Engine::Color a1, Engine::Color a2, Engine::Color b1, Engine::Color b2,
                     Engine::Vector2 t) {
    // A t of (0, 0) gives a1, and (1, 1) gives b2.
    const Engine::Color top = Engine::Color::LerpUnbounded(a1, a2, t.x);
    const Engine::Color bottom = Engine::Color::LerpUnbounded(b1, b2, t.x);
    return Engine::Color::LerpUnbounded(top, bottom, t.y);
}

float InverseLerp(float a, float b, float value) { return a != b ? (value - a) / (b - a) : 0.0f; }

Engine::UiVertex Lerp(const Engine::UiVertex& a, const Engine::UiVertex& b, float t) {
    Engine::UiVertex out;
    out.position = Engine::Vector3::LerpUnbounded(a.position, b.position, t);
    out.uv = Engine::Vector2::LerpUnbounded(a.uv, b.uv, t);
    // Since t is unclamped, 100 to 200 at 1.8 gives 280, held at 255.
    const auto channel = [t](uint8_t x, uint8_t y) {
        const float v = Engine::Math::LerpUnbounded(static_cast<float>(x), static_cast<float>(y), t);
        return static_cast<uint8_t>(Engine::Math::Clamp(std::round(v), 0.0f, 255.0f));
    };
    out.color = {channel(a.color.r, b.color.r), channel(a.color.g, b.color.g), channel(a.color.b, b.color.b),
                 channel(a.color.a, b.color.a)};
    return out;
}

} // namespace Quabb::UI::UIGradientUtils
