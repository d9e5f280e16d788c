#pragma once

#include "Engine/core/Color.h"

// A colour of integer channels (0-255 by convention, not checked) that carries its hue,
// saturation and brightness, computed once when the value is made. Changing a channel
// afterwards does not update them until RecalculateHSL is called.
struct ByteColor {
    int A = 0;
    int R = 0;
    int G = 0;
    int B = 0;
    float H = 0.0f; // hue as a fraction of a full turn, 0 <= H < 1
    float S = 0.0f; // (max - min) / max of the channels
    float L = 0.0f; // brightness: the largest channel / 255

    ByteColor() = default;
    ByteColor(int a, int r, int g, int b);

    static ByteColor FromArgb(int a, int r, int g, int b);
    static ByteColor FromArgb(int r, int g, int b);

    float GetHue() const { return H; }
    float GetSaturation() const { return S; }
    float GetBrightness() const { return L; }

    void RecalculateHSL();

    // (R, G, B, A) / 255.
    Engine::Color ToColor() const;
    operator Engine::Color() const { return ToColor(); }
};
