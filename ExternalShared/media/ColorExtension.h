#pragma once

#include "Engine/core/Color.h"
#include "Engine/core/Color32.h"
#include "ExternalShared/serialization/records/FloatRecordPair.h"

#include <cstdint>
#include <string>

namespace Engine {
class Texture;
}

// Colour helpers and the colour's binary record: fields 1 to 4 red, green, blue, alpha as
// four-byte floats, a channel equal to 0 left out. A reader starts from the colour it is
// given, so a reader that must read black back starts from (0, 0, 0, 0).
struct ColorExtension
    : MathRecordPairsDetail::FloatRecordPair<Engine::Color, 4, MathRecordPairsDetail::GetColor,
                                             MathRecordPairsDetail::SetColor> {
    static Engine::Color SetRed(Engine::Color c, float f) { return {f, c.g, c.b, c.a}; }
    static Engine::Color SetGreen(Engine::Color c, float f) { return {c.r, f, c.b, c.a}; }
    static Engine::Color SetBlue(Engine::Color c, float f) { return {c.r, c.g, f, c.a}; }
    static Engine::Color SetAlpha(Engine::Color c, float f) { return {c.r, c.g, c.b, f}; }
    static Engine::Color AddRed(Engine::Color c, float f) { return {c.r + f, c.g, c.b, c.a}; }
    static Engine::Color AddGreen(Engine::Color c, float f) { return {c.r, c.g + f, c.b, c.a}; }
    static Engine::Color AddBlue(Engine::Color c, float f) { return {c.r, c.g, c.b + f, c.a}; }
    static Engine::Color AddAlpha(Engine::Color c, float f) { return {c.r, c.g, c.b, c.a + f}; }
    static Engine::Color32 SetAlpha32(Engine::Color32 c, std::uint8_t alpha) {
        return {c.r, c.g, c.b, alpha};
    }

    // A new width x height texture of the current host filled with the colour.
    static Engine::Texture* CreateImage(Engine::Color color, int width, int height);

    // Uniform channels in 0..1 from the shared random source; alpha 1 unless asked for.
    static Engine::Color Random();
    static Engine::Color RandomWithAlpha();

    // "RRGGBB" in upper case; each channel clamped to 0..1 and scaled to 0..255, rounded.
    static std::string ToHex(Engine::Color color);
    // Integer channels 0..255 (clamped) as a colour.
    static Engine::Color FromArgb(int a, int r, int g, int b);

    // From a to white over the first half, from white to b over the second, without a jump.
    static Engine::Color LerpThroughWhite(Engine::Color a, Engine::Color b, float t);
    static bool IsSameAs(Engine::Color lhs, Engine::Color rhs) {
        return lhs.r == rhs.r && lhs.g == rhs.g && lhs.b == rhs.b && lhs.a == rhs.a;
    }
};
