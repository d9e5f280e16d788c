#pragma once

#include "Engine/core/Vector2.h"
#include "Engine/core/Vector3.h"

#include <cmath>
#include <cstdint>
#include <limits>

// Scalar helpers of the engine. Float versions compute in float, in the order written, so the
// same inputs give the same bits everywhere.
namespace Engine::Math {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float DegreesToRadians = PI / 180.0f;
inline constexpr float RadiansToDegrees = 180.0f / PI;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
// The smallest positive float (a denormal).
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

// ---- Saturating conversions: toward zero, clamped to the type's ends, NaN gives 0. ----
constexpr int TruncateToInt(double v) {
    if (v != v) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}
constexpr int64_t TruncateToInt64(double v) {
    if (v != v) return 0;
    if (v >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    if (v <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

// ---- Rounding ----
inline float Floor(float v) { return std::floor(v); }
inline float Ceil(float v) { return std::ceil(v); }
// Nearest integer, halves to the even one.
inline float Round(float v) { return std::nearbyint(v); }
inline double Round(double v) { return std::nearbyint(v); }
inline int FloorInt(float v) { return TruncateToInt(std::floor(static_cast<double>(v))); }
inline int FloorInt(double v) { return TruncateToInt(std::floor(v)); }
inline int CeilInt(float v) { return TruncateToInt(std::ceil(static_cast<double>(v))); }
inline int CeilInt(double v) { return TruncateToInt(std::ceil(v)); }
// Halves to the even integer: 2.5 gives 2, 3.5 gives 4.
inline int RoundInt(float v) { return TruncateToInt(std::nearbyint(static_cast<double>(v))); }
inline int RoundInt(double v) { return TruncateToInt(std::nearbyint(v)); }

// ---- Clamps and interpolation ----
constexpr int Clamp(int v, int min, int max) { return v < min ? min : (v > max ? max : v); }
constexpr float Clamp(float v, float min, float max) { return v < min ? min : (v > max ? max : v); }
constexpr double Clamp(double v, double min, double max) { return v < min ? min : (v > max ? max : v); }
constexpr float ClampUnit(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
constexpr double ClampUnit(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }

constexpr float LerpUnbounded(float a, float b, float t) { return a + (b - a) * t; }
constexpr double LerpUnbounded(double a, double b, double t) { return a + (b - a) * t; }
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * ClampUnit(t); }
constexpr double Lerp(double a, double b, double t) { return a + (b - a) * ClampUnit(t); }
// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
constexpr float InverseLerp(float a, float b, float v) { return a != b ? ClampUnit((v - a) / (b - a)) : 0.0f; }
constexpr double InverseLerp(double a, double b, double v) {
    return a != b ? ClampUnit((v - a) / (b - a)) : 0.0;
}
// Hermite ease between from and to; t clamped to [0, 1], exact at both ends.
constexpr float SmoothStep(float from, float to, float t) {
    t = ClampUnit(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

constexpr float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
constexpr float Abs(float v) { return v < 0.0f ? -v : (v == 0.0f ? 0.0f : v); }
constexpr float Min(float a, float b) { return a < b ? a : b; }
constexpr float Max(float a, float b) { return a > b ? a : b; }
constexpr int Min(int a, int b) { return a < b ? a : b; }
constexpr int Max(int a, int b) { return a > b ? a : b; }

// Steps by at most maxDelta; lands exactly on target when it is closer than that.
constexpr float StepTowards(float current, float target, float maxDelta) {
    float d = target - current;
    if ((d < 0.0f ? -d : d) <= maxDelta) return target;
    return current + Sign(d) * maxDelta;
}

// t wrapped into [0, length).
inline float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// t bouncing between 0 and length.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
}

// |b - a| < max(1e-6 * max(|a|, |b|), 8 * Epsilon).
inline bool NearlyEqual(float a, float b) {
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

// Shortest signed difference between two angles in degrees, in (-180, 180].
inline float AngleDifference(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}
// Lerp along the shorter way round; t clamped to [0, 1].
inline float LerpAngle(float a, float b, float t) { return a + AngleDifference(a, b) * ClampUnit(t); }
inline float StepTowardsAngle(float current, float target, float maxDelta) {
    float delta = AngleDifference(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return StepTowards(current, current + delta, maxDelta);
}

// ---- Powers of two (values above 2^30 saturate at 2^30; 1 for values below 2) ----
constexpr bool IsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }
constexpr int NextPowerOfTwo(int v) {
    if (v <= 1) return 1;
    if (v > (1 << 30)) return 1 << 30;
    int p = 1;
    while (p < v)
        p <<= 1;
    return p;
}
// Nearest power of two; a value halfway between two goes up.
constexpr int ClosestPowerOfTwo(int v) {
    if (v <= 1) return 1;
    if (v >= (1 << 30)) return 1 << 30;
    int next = NextPowerOfTwo(v);
    int previous = next >> 1;
    return (v - previous < next - v) ? previous : next;
}

// ---- Critically damped approach ----
namespace Detail {
// Raises smoothTime to its minimum; omega is the spring's stiffness and e its decay over the step.
inline void DampFactors(float& smoothTime, float deltaTime, float& omega, float& e) {
    smoothTime = Max(0.0001f, smoothTime);
    omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}
} // namespace Detail

// Moves current towards target like a critically damped spring reaching it in about
// smoothTime, never faster than maxSpeed, updating velocity. A step that would pass the target
// lands on it exactly and zeroes the velocity; maxSpeed 0 with zero velocity stays put.
// smoothTime is at least 0.0001.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    float omega, e;
    Detail::DampFactors(smoothTime, deltaTime, omega, e);
    float change = current - target;
    float goal = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    if ((goal - current) * (output - goal) > 0.0f) {
        output = goal;
        velocity = 0.0f;
    }
    return output;
}

namespace Detail {
// One shape for both vector sizes; V needs +, -, * float, Dot and SqrMagnitude.
template <typename V>
inline V SmoothDampVector(V current, V target, V& velocity, float smoothTime, float maxSpeed,
                          float deltaTime) {
    float omega, e;
    Detail::DampFactors(smoothTime, deltaTime, omega, e);
    V change = current - target;
    V goal = target;
    float maxLength = maxSpeed * smoothTime;
    float sqr = change.SqrMagnitude();
    if (sqr > maxLength * maxLength) change = change * (maxLength / std::sqrt(sqr));
    target = current - change;
    V temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * e;
    V output = target + (change + temp) * e;
    if (V::Dot(goal - current, output - goal) > 0.0f) {
        output = goal;
        velocity = V::Zero();
    }
    return output;
}
} // namespace Detail

inline Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime,
                          float maxSpeed, float deltaTime) {
    return Detail::SmoothDampVector(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}
inline Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                          float maxSpeed, float deltaTime) {
    return Detail::SmoothDampVector(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}
// The same along the shorter way round an angle in degrees.
inline float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                             float deltaTime) {
    return SmoothDamp(current, current + AngleDifference(current, target), velocity, smoothTime, maxSpeed,
                      deltaTime);
}

} // namespace Engine::Math
