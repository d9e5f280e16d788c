#pragma once

#include "Engine/core/Vector2.h"
#include "Engine/core/Vector3.h"

#include <span>
#include <vector>

namespace Vexo::Extensions {

// Per-axis edits, interpolation and damping of 2D vectors. Members ending in `Local` change the
// caller's vector in place; the others return a new vector and leave their argument alone.
// The in-place interpolations are named `LerpLocal` / `LerpInto` / `SmoothDampLocal`, so that
// overload resolution can never pick one where a returned value was meant.
class Vector2Extension {
public:
    static const Engine::Vector2 down; // (0, -1)
    static const Engine::Vector2 left; // (-1, 0)

    static Engine::Vector2 SetX(Engine::Vector2 v, float f) { return {f, v.y}; }
    static Engine::Vector2 SetY(Engine::Vector2 v, float f) { return {v.x, f}; }
    static Engine::Vector2 AddX(Engine::Vector2 v, float f) { return {v.x + f, v.y}; }
    static Engine::Vector2 AddY(Engine::Vector2 v, float f) { return {v.x, v.y + f}; }
    static Engine::Vector2 MulX(Engine::Vector2 v, float f) { return {v.x * f, v.y}; }
    static Engine::Vector2 MulY(Engine::Vector2 v, float f) { return {v.x, v.y * f}; }
    static Engine::Vector2 DivX(Engine::Vector2 v, float f) { return {v.x / f, v.y}; }
    static Engine::Vector2 DivY(Engine::Vector2 v, float f) { return {v.x, v.y / f}; }

    static void SetXLocal(Engine::Vector2& v, float f) { v.x = f; }
    static void SetYLocal(Engine::Vector2& v, float f) { v.y = f; }
    static void AddXLocal(Engine::Vector2& v, float f) { v.x += f; }
    static void AddYLocal(Engine::Vector2& v, float f) { v.y += f; }
    static void MulXLocal(Engine::Vector2& v, float f) { v.x *= f; }
    static void MulYLocal(Engine::Vector2& v, float f) { v.y *= f; }
    static void DivXLocal(Engine::Vector2& v, float f) { v.x /= f; }
    static void DivYLocal(Engine::Vector2& v, float f) { v.y /= f; }

    static void SetLocal(Engine::Vector2& v, float x, float y) { v = {x, y}; }
    static void SetXYLocal(Engine::Vector2& v, float x, float y) { v = {x, y}; }
    static Engine::Vector3 SetZ(Engine::Vector2 v, float f) { return {v.x, v.y, f}; }

    static Engine::Vector2 Add(Engine::Vector2 v, Engine::Vector2 b) { return {v.x + b.x, v.y + b.y}; }
    static Engine::Vector2 Add(Engine::Vector2 v, float x, float y) { return {v.x + x, v.y + y}; }
    static void AddLocal(Engine::Vector2& v, Engine::Vector2 b) { v = {v.x + b.x, v.y + b.y}; }
    static void AddLocal(Engine::Vector2& v, float x, float y) { v = {v.x + x, v.y + y}; }
    static Engine::Vector2 Mul(Engine::Vector2 v, Engine::Vector2 b) { return {v.x * b.x, v.y * b.y}; }
    static Engine::Vector2 Div(Engine::Vector2 v, Engine::Vector2 b) { return {v.x / b.x, v.y / b.y}; }
    static void MulLocal(Engine::Vector2& v, Engine::Vector2 b) { v = {v.x * b.x, v.y * b.y}; }
    static void DivLocal(Engine::Vector2& v, Engine::Vector2 b) { v = {v.x / b.x, v.y / b.y}; }

    static Engine::Vector3 ToVector3(Engine::Vector2 v) { return {v.x, v.y, 0.0f}; }
    static Engine::Vector3 ToVector3(Engine::Vector2 v, float z) { return {v.x, v.y, z}; }
    static std::vector<Engine::Vector3> ToVector3Array(std::span<const Engine::Vector2> values);

    // Uniform draws from the engine's shared generator, both ends included, x first.
    static Engine::Vector2 Random(float minX, float maxX, float minY, float maxY);
    // A uniform float between v.x and v.y.
    static float Random(Engine::Vector2 v);

    // Turned counter-clockwise by `degrees`.
    static Engine::Vector2 Rotate(Engine::Vector2 v, float degrees);

    // from = from + (to - from) * clamp01(t).
    static void LerpLocal(Engine::Vector2& from, Engine::Vector2 to, float t);
    // cache = from + (to - from) * clamp01(t).
    static void LerpInto(Engine::Vector2& cache, Engine::Vector2 from, Engine::Vector2 to, float t);
    // The x and y of `from` towards `to`; t is not clamped.
    static Engine::Vector2 Lerp(Engine::Vector3 from, Engine::Vector2 to, float t);

    // Critically damped approach of `target`; `velocity` carries over between calls. maxSpeed
    // defaults to unlimited and deltaTime to the engine's scaled frame time. A step that would
    // pass the target lands on it with a zero velocity.
    static Engine::Vector2 SmoothDamp(Engine::Vector2 current, Engine::Vector2 target,
                                      Engine::Vector2& velocity, float smoothTime);
    static Engine::Vector2 SmoothDamp(Engine::Vector2 current, Engine::Vector2 target,
                                      Engine::Vector2& velocity, float smoothTime, float maxSpeed);
    static Engine::Vector2 SmoothDamp(Engine::Vector2 current, Engine::Vector2 target,
                                      Engine::Vector2& velocity, float smoothTime, float maxSpeed,
                                      float deltaTime);
    static void SmoothDampLocal(Engine::Vector2& current, Engine::Vector2 target, Engine::Vector2& velocity,
                                float smoothTime);
    static void SmoothDampLocal(Engine::Vector2& current, Engine::Vector2 target, Engine::Vector2& velocity,
                                float smoothTime, float maxSpeed);
    static void SmoothDampLocal(Engine::Vector2& current, Engine::Vector2 target, Engine::Vector2& velocity,
                                float smoothTime, float maxSpeed, float deltaTime);
};

} // namespace Vexo::Extensions
