#pragma once

#include "Engine/core/Color.h"

#include <cstdint>
#include <stdexcept>

namespace Engine {

// A colour of four bytes. Equality is exact.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha) {}

    // Shared by both index operators; throws std::out_of_range past the last component.
    template <typename Self> static constexpr auto& At(Self& self, int i) {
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
            throw std::out_of_range("Color32 index out of range");
        }
    }
    constexpr uint8_t& operator[](int i) { return At(*this, i); }
    constexpr uint8_t operator[](int i) const { return At(*this, i); }

    // Byte-wise blend, rounded to nearest; t clamped to [0, 1].
    static Color32 Lerp(Color32 from, Color32 to, float t);
    static Color32 LerpUnbounded(Color32 from, Color32 to, float t);
};

constexpr bool operator==(Color32 x, Color32 y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(Color32 x, Color32 y) { return !(x == y); }

namespace Detail {
// 0..1 to 0..255, rounded half up; NaN gives 0.
constexpr uint8_t UnitToByte(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 1.0f) return 255;
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}
// Any float to a byte: rounded to nearest (half up), saturated to 0..255, NaN gives 0.
constexpr uint8_t FloatToByteSaturated(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 254.5f) return 255;
    return static_cast<uint8_t>(v + 0.5f);
}
} // namespace Detail

// Each channel clamped to 0..1, then scaled to 0..255 and rounded.
constexpr Color32 ToColor32(Color c) {
    return {Detail::UnitToByte(c.r), Detail::UnitToByte(c.g), Detail::UnitToByte(c.b),
            Detail::UnitToByte(c.a)};
}
// Each channel / 255.
constexpr Color ToColor(Color32 c) {
    return {static_cast<float>(c.r) / 255.0f, static_cast<float>(c.g) / 255.0f,
            static_cast<float>(c.b) / 255.0f, static_cast<float>(c.a) / 255.0f};
}

inline Color32 Color32::LerpUnbounded(Color32 from, Color32 to, float t) {
    auto mix = [t](uint8_t p, uint8_t q) {
        return Detail::FloatToByteSaturated(static_cast<float>(p) +
                                            (static_cast<float>(q) - static_cast<float>(p)) * t);
    };
    return {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), mix(from.a, to.a)};
}
inline Color32 Color32::Lerp(Color32 from, Color32 to, float t) {
    return LerpUnbounded(from, to, t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
}

} // namespace Engine
