/*
 * Holds a colour as four floats, with named constants, blending and arithmetic that work on one
 * channel at a time. Alpha is treated like the other channels by the operators and both blends,
 * while Grayscale and MaxChannel leave it out. Only Lerp limits its input, so results can leave
 * 0..1 and stay there until other code clamps them.
 */
#pragma once

#include "Engine/core/Vector4.h"

#include <stdexcept>

namespace Engine {

// A colour of four floats, nominally 0..1 (values outside are kept). Equality is exact.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    // The default is transparent black (all zero).
    constexpr Color() = default;
    // Alpha defaults to opaque here, unlike the default constructor, whose alpha is 0.
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}
    explicit constexpr Color(Vector4 v) : r(v.x), g(v.y), b(v.z), a(v.w) {}

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color Yellow() { return {1.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color Cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }

    // Shared by both index operators; throws std::out_of_range past the last component.
    template <typename Self> static constexpr auto& At(Self& self, int i) {
        // Self is deduced as const or non-const, so the returned reference follows the constness
        // of the colour. In a constant expression a bad index fails to compile instead of
        // throwing.
        switch (i) {
        case 0:
            return self.r;
        case 1:
            return self.g;
        case 2:
            return self.b;
        case 3:
            return self.a;
        default:
            throw std::out_of_range("Color index out of range");
        }
    }
    constexpr float& operator[](int i) { return At(*this, i); }
    constexpr float operator[](int i) const { return At(*this, i); }

    static constexpr Color LerpUnbounded(Color from, Color to, float t) {
        // t outside 0..1 extrapolates: from 0.2 to 0.6 with t = 1.5 gives 0.2 + 0.4 * 1.5 = 0.8.
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
    // t is clamped to [0, 1].
    static constexpr Color Lerp(Color from, Color to, float t) {
        // A NaN t fails both comparisons, so it passes through and makes the channels NaN.
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        return LerpUnbounded(from, to, t);
    }

    constexpr Vector4 ToVector4() const { return {r, g, b, a}; }
    // Same colour with another alpha.
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Perceived brightness of the colour part.
    constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    constexpr float MaxChannel() const {
        // Values above 1 are returned as they are: (2, 0.5, 0) gives 2.
        float m = r > g ? r : g;
        return m > b ? m : b;
    }
};

// Alpha adds up too, so the sum of two opaque colours has alpha 2.
constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
constexpr Color operator-(Color x) { return {-x.r, -x.g, -x.b, -x.a}; }
// Component-wise product (tinting).
constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
constexpr Color operator*(Color x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
constexpr Color operator*(float s, Color x) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
constexpr Color operator/(Color x, float s) { return {x.r / s, x.g / s, x.b / s, x.a / s}; }
// A NaN channel makes a colour unequal even to itself.
constexpr bool operator==(Color x, Color y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
constexpr bool operator!=(Color x, Color y) { return !(x == y); }

} // namespace Engine
