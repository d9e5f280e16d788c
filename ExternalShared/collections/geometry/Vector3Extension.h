#pragma once

#include "Engine/core/Vector2.h"
#include "Engine/core/Vector3.h"

#include <span>
#include <vector>

namespace Vexo::Extensions {

// Per-axis edits, interpolation and damping of 3D vectors. Members ending in `Local` change the
// caller's vector in place; the others return a new vector. The in-place interpolations are
// `LerpLocal` / `LerpInto` / `SmoothDampLocal` / `SmoothDampUnscaledLocal`, so that overload
// resolution never confuses them with the returning `Lerp` and `SmoothDamp`.
class Vector3Extension {
public:
    using Vector2 = Engine::Vector2;
    using Vector3 = Engine::Vector3;

    static Vector3 SetX(Vector3 v, float f) { return {f, v.y, v.z}; }
    static Vector3 SetY(Vector3 v, float f) { return {v.x, f, v.z}; }
    static Vector3 SetZ(Vector3 v, float f) { return {v.x, v.y, f}; }
    static Vector3 AddX(Vector3 v, float f) { return {v.x + f, v.y, v.z}; }
    static Vector3 AddY(Vector3 v, float f) { return {v.x, v.y + f, v.z}; }
    static Vector3 AddZ(Vector3 v, float f) { return {v.x, v.y, v.z + f}; }
    static Vector3 MulX(Vector3 v, float f) { return {v.x * f, v.y, v.z}; }
    static Vector3 MulY(Vector3 v, float f) { return {v.x, v.y * f, v.z}; }
    static Vector3 MulZ(Vector3 v, float f) { return {v.x, v.y, v.z * f}; }
    static Vector3 DivX(Vector3 v, float f) { return {v.x / f, v.y, v.z}; }
    static Vector3 DivY(Vector3 v, float f) { return {v.x, v.y / f, v.z}; }
    static Vector3 DivZ(Vector3 v, float f) { return {v.x, v.y, v.z / f}; }
    static Vector3 SubX(Vector3 v, float f) { return {v.x - f, v.y, v.z}; }
    static Vector3 SubY(Vector3 v, float f) { return {v.x, v.y - f, v.z}; }

    static void SetXLocal(Vector3& v, float f) { v.x = f; }
    static void SetYLocal(Vector3& v, float f) { v.y = f; }
    static void SetZLocal(Vector3& v, float f) { v.z = f; }
    static void AddXLocal(Vector3& v, float f) { v.x += f; }
    static void AddYLocal(Vector3& v, float f) { v.y += f; }
    static void AddZLocal(Vector3& v, float f) { v.z += f; }
    static void MulXLocal(Vector3& v, float f) { v.x *= f; }
    static void MulYLocal(Vector3& v, float f) { v.y *= f; }
    static void MulZLocal(Vector3& v, float f) { v.z *= f; }
    static void DivXLocal(Vector3& v, float f) { v.x /= f; }
    static void DivYLocal(Vector3& v, float f) { v.y /= f; }
    static void DivZLocal(Vector3& v, float f) { v.z /= f; }

    static Vector3 Abs(Vector3 v);
    static Vector3 SetXY(Vector3 v, float x, float y) { return {x, y, v.z}; }
    static Vector3 SetXY(Vector3 v, Vector2 p) { return {p.x, p.y, v.z}; }
    static Vector3 Set(Vector3 v, float x, float y) { return {x, y, v.z}; }
    static Vector3 Set(Vector3 v, Vector2 b) { return {b.x, b.y, v.z}; }
    static Vector3 SetYZ(Vector3 v, float y, float z) { return {v.x, y, z}; }
    static Vector3 SetXZ(Vector3 v, float x, float z) { return {x, v.y, z}; }

    static void SetXYLocal(Vector3& v, float x, float y) { v = {x, y, v.z}; }
    static void SetYZLocal(Vector3& v, float y, float z) { v = {v.x, y, z}; }
    static void SetXZLocal(Vector3& v, float x, float z) { v = {x, v.y, z}; }
    static void SetLocal(Vector3& v, Vector2 b) { v = {b.x, b.y, v.z}; }
    static void SetLocal(Vector3& v, float x, float y) { v = {x, y, v.z}; }
    static void SetLocal(Vector3& v, float x, float y, float z) { v = {x, y, z}; }

    static Vector3 AddXY(Vector3 v, float x, float y) { return {v.x + x, v.y + y, v.z}; }
    static Vector3 Add(Vector3 v, float x, float y) { return {v.x + x, v.y + y, v.z}; }
    static Vector3 Add(Vector3 v, Vector2 b) { return {v.x + b.x, v.y + b.y, v.z}; }
    static void AddLocal(Vector3& v, float x, float y) { v = {v.x + x, v.y + y, v.z}; }
    static void AddLocal(Vector3& v, Vector2 b) { v = {v.x + b.x, v.y + b.y, v.z}; }
    static void AddLocal(Vector3& v, const Vector3& b) { v = {v.x + b.x, v.y + b.y, v.z + b.z}; }
    static void SubLocal(Vector3& v, const Vector3& b) { v = {v.x - b.x, v.y - b.y, v.z - b.z}; }

    // (a.x - b.x, a.y - b.y, a.z): only x and y are subtracted, z is a's own. Callers rely on
    // this to take a planar offset that keeps its depth; it is not a full difference.
    static Vector3 Sub(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z}; }

    static Vector3 MulXZ(Vector3 v, float x, float z) { return {v.x * x, v.y, v.z * z}; }
    static Vector3 Mul(Vector3 v, Vector3 b) { return {v.x * b.x, v.y * b.y, v.z * b.z}; }
    static Vector3 Div(Vector3 v, Vector3 b) { return {v.x / b.x, v.y / b.y, v.z / b.z}; }
    static Vector3 Mul(Vector3 v, Vector2 b) { return {v.x * b.x, v.y * b.y, v.z}; }
    static Vector3 Div(Vector3 v, Vector2 b) { return {v.x / b.x, v.y / b.y, v.z}; }

    // Uniform draws from the engine's shared generator, both ends included, x then y then z.
    static Vector3 Random(Vector3 close, Vector3 far);
    // Each component between 0 and v's.
    static Vector3 Random(Vector3 v);
    // Each component in [0, 1].
    static Vector3 Random();

    static Vector2 ToVector2(Vector3 v) { return {v.x, v.y}; }

    // backingField = from + (to - from) * clamp01(t).
    static void LerpInto(Vector3& backingField, const Vector3& from, const Vector3& to, float t);
    // from moved towards `to` by clamp01(t), in place.
    static void LerpLocal(Vector3& from, const Vector3& to, float t);
    // x and y of `from` moved towards `to` by clamp01(t), z kept.
    static void LerpLocal(Vector3& from, const Vector2& to, float t);
    // from + (to - from) * t; t is not clamped.
    static Vector3 Lerp(Vector3 from, Vector3 to, float t);
    // from + (to - from) * s with s = 3c^2 - 2c^3, c = clamp01(t).
    static Vector3 SmoothStep(Vector3 from, Vector3 to, float t);

    // Critically damped approach; see Vector2Extension::SmoothDamp. deltaTime defaults to the
    // scaled frame time, and to the unscaled one for the Unscaled forms.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime);
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                              float maxSpeed);
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                              float maxSpeed, float deltaTime);
    static void SmoothDampLocal(Vector3& current, Vector3 target, Vector3& velocity, float smoothTime);
    static void SmoothDampLocal(Vector3& current, Vector3 target, Vector3& velocity, float smoothTime,
                                float maxSpeed);
    static void SmoothDampLocal(Vector3& current, Vector3 target, Vector3& velocity, float smoothTime,
                                float maxSpeed, float deltaTime);
    static Vector3 SmoothDampUnscaled(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime);
    static Vector3 SmoothDampUnscaled(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                                      float maxSpeed);
    static void SmoothDampUnscaledLocal(Vector3& current, Vector3 target, Vector3& velocity,
                                        float smoothTime);
    static void SmoothDampUnscaledLocal(Vector3& current, Vector3 target, Vector3& velocity, float smoothTime,
                                        float maxSpeed);

    // The z of the cross product: a.x * b.y - a.y * b.x (the z components are ignored).
    static float Cross(Vector3 a, Vector3 b) { return a.x * b.y - a.y * b.x; }
    static float SqrDistance(Vector3 a, Vector3 b);
    // Each component rounded to a multiple of 1 / multiplier, halves to the even multiple.
    static Vector3 Compress(Vector3 v, float multiplier = 1000.0f);

    static std::vector<Vector2> ToVector2List(std::span<const Vector3> values);
    static std::vector<Vector3> ToVector3List(std::span<const Vector2> values);
    static std::vector<Vector2> ToVector2Array(std::span<const Vector3> values);
};

} // namespace Vexo::Extensions
