/*
 * Plain two-float value type whose helpers take vectors by value and return new ones; only Set,
 * Normalize, the compound operators and the non-const index change an object in place. Comparisons
 * of length work on squares where they can, so the square root is taken only where a true length
 * is needed. The constructor from Vector3 is merely declared here and gets its body in Vector3.h,
 * so code that uses that conversion must include that header.
 */
#pragma once

#include <cmath>
#include <stdexcept>

namespace Engine {

// Declared rather than included, because Vector3.h includes this header and needs Vector2 complete
// first.
struct Vector3;

// A 2D vector of floats. Equality is exact, component by component, as for plain floats.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float xValue, float yValue) : x(xValue), y(yValue) {}
    // Drops z. Defined in Vector3.h.
    explicit constexpr Vector2(const Vector3& v);

    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }
    static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 Right() { return {1.0f, 0.0f}; }

    // Shared by both index operators; throws std::out_of_range past the last component.
    template <typename Self> static constexpr auto& At(Self& self, int i) {
        // Self is deduced as const or non-const, so auto& yields a matching reference and one
        // switch serves both operators. Negative indices also end in the default case.
        switch (i) {
        case 0:
            return self.x;
        case 1:
            return self.y;
        default:
            throw std::out_of_range("Vector2 index out of range");
        }
    }
    constexpr float& operator[](int i) { return At(*this, i); }
    constexpr float operator[](int i) const { return At(*this, i); }

    constexpr void Set(float xValue, float yValue) {
        x = xValue;
        y = yValue;
    }

    constexpr float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Unit vector in the same direction; zero when the length is too small to divide by.
    Vector2 Normalized() const {
        float m = Magnitude();
        // (3, 4) has length 5 and gives (0.6, 0.8). A NaN length fails the comparison too, so it
        // gives zero instead of spreading.
        if (m > 1e-5f) return {x / m, y / m};
        return Zero();
    }
    void Normalize() { *this = Normalized(); }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) {
        float dx = a.x - b.x;
        float dy = a.y - b.y;
        return std::sqrt(dx * dx + dy * dy);
    }
    static constexpr float SqrDistance(Vector2 a, Vector2 b) {
        float dx = a.x - b.x;
        float dy = a.y - b.y;
        return dx * dx + dy * dy;
    }
    static constexpr Vector2 LerpUnbounded(Vector2 a, Vector2 b, float t) {
        // t outside [0, 1] extrapolates: from 0 to 10 with t = 1.5 a component becomes 15.
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // t is clamped to [0, 1].
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        // A NaN t fails both comparisons and passes through unclamped.
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        return LerpUnbounded(a, b, t);
    }
    // Moves by at most maxDistanceDelta; lands exactly on target when it is closer than that.
    static Vector2 StepTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
        float dx = target.x - current.x;
        float dy = target.y - current.y;
        float sqr = dx * dx + dy * dy;
        // The zero test keeps the division by d below from dividing by zero. The sign test is
        // needed because squaring hides a minus: a step of -5 at distance 5 would otherwise count
        // as an arrival, whereas it should move away from the target.
        if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta))
            return target;
        float d = std::sqrt(sqr);
        // dx / d and dy / d form the unit direction: from (0, 0) to (3, 4) with a step of 2, d is
        // 5 and the result is (1.2, 1.6).
        return {current.x + dx / d * maxDistanceDelta, current.y + dy / d * maxDistanceDelta};
    }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2 Min(Vector2 a, Vector2 b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
    }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
    }
    // Unsigned angle in degrees, 0 to 180; 0 when either vector is (nearly) zero.
    static float Angle(Vector2 from, Vector2 to);
    // Angle in degrees from `from` to `to`, positive counter-clockwise, in [-180, 180].
    static float SignedAngle(Vector2 from, Vector2 to) {
        float unsignedAngle = Angle(from, to);
        // The sign comes from the z part of the cross product: right to up gives 1, so +90, and up
        // to right gives -1, so -90. Exactly opposite vectors give 0 there and keep +180.
        return (from.x * to.y - from.y * to.x) < 0.0f ? -unsignedAngle : unsignedAngle;
    }
    static Vector2 LimitMagnitude(Vector2 v, float maxLength) {
        float sqr = v.SqrMagnitude();
        // Squares are compared so that short vectors skip the root. (6, 8) limited to 5 has 100 >
        // 25, a scale of 0.5 and becomes (3, 4). A zero vector with a limit of 0 doesn't enter, so
        // there is no division by zero.
        if (sqr > maxLength * maxLength) {
            float scale = maxLength / std::sqrt(sqr);
            return {v.x * scale, v.y * scale};
        }
        return v;
    }
    // Mirrors `direction` on the line whose normal is `normal` (normal of unit length).
    static constexpr Vector2 Reflect(Vector2 direction, Vector2 normal) {
        // (1, -1) on the normal (0, 1) has a dot product of -1, so f is 2 and the result is (1,
        // 1). A normal of another length would scale the change by its square.
        float f = -2.0f * Dot(normal, direction);
        return {f * normal.x + direction.x, f * normal.y + direction.y};
    }
    // Turned 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }

    constexpr Vector2& operator+=(Vector2 b) {
        x += b.x;
        y += b.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 b) {
        x -= b.x;
        y -= b.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }
};

constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
constexpr Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
// The divisor isn't checked; zero gives infinities or NaN, as for plain floats.
constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
// By float rules 0 equals -0, and a vector holding NaN is unequal even to itself.
constexpr bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
constexpr bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }

// Defined outside the struct, so inline is needed for several source files to include this header.
inline float Vector2::Angle(Vector2 from, Vector2 to) {
    float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    float c = Dot(from, to) / denominator;
    // Rounding can push the cosine of parallel vectors just past 1, where acos would return NaN.
    c = c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c);
    return std::acos(c) * 57.29578f;
}

} // namespace Engine
