/*
 * Builds colours from integer channels and derives hue, saturation and brightness from the largest
 * and smallest of red, green and blue. The constructor stores the channels before it recalculates,
 * and both FromArgb forms go through it; alpha plays no part in the derived values.
 */
#include "ExternalShared/collections/color/ByteColor.h"

#include <algorithm>

ByteColor::ByteColor(int a, int r, int g, int b) : A(a), R(r), G(g), B(b) { RecalculateHSL(); }

ByteColor ByteColor::FromArgb(int a, int r, int g, int b) { return ByteColor(a, r, g, b); }

ByteColor ByteColor::FromArgb(int r, int g, int b) { return ByteColor(255, r, g, b); }

void ByteColor::RecalculateHSL() {
    H = S = L = 0.0f;
    const float r = static_cast<float>(R) / 255.0f;
    const float g = static_cast<float>(G) / 255.0f;
    const float b = static_cast<float>(B) / 255.0f;
    const float max = std::max(r, std::max(g, b));
    // Black keeps the zeros set above; going on would divide by max = 0 for S.
    if (max <= 0.0f) return;
    const float min = std::min(r, std::min(g, b));
    const float d = max - min;
    float e = 0.0f;
    if (max > min) {
        // Ties go to green, then blue, then red: yellow is 60 degrees, magenta 300.
        if (g == max) {
            e = (b - r) / d * 60.0f + 120.0f;
        } else if (b == max) {
            e = (r - g) / d * 60.0f + 240.0f;
        } else {
            e = (g - b) / d * 60.0f;
            if (g < b) e += 360.0f;
        }
        if (e < 0.0f) e += 360.0f;
    }
    // Degrees to a fraction of a turn: pure blue has e = 240, so H is about 0.6667.
    H = e * 0.002777778f;
    S = d / max;
    L = max;
}

Engine::Color ByteColor::ToColor() const {
    return Engine::Color(static_cast<float>(R) / 255.0f, static_cast<float>(G) / 255.0f,
                         static_cast<float>(B) / 255.0f, static_cast<float>(A) / 255.0f);
}
