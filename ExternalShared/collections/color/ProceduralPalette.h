#pragma once

#include "Engine/core/Random.h"
#include "ExternalShared/collections/color/ByteColor.h"

#include <span>
#include <vector>

namespace ProceduralPalette {

// Draws on the platform generator in the forms the palettes use.
class RandomExtensions {
public:
    // FloatToByte of the next double: 0..255, each value equally likely.
    static int NextByte(Engine::SeededRandom& random);
    static float NextFloat(Engine::SeededRandom& random);
};

// Palette generators: each returns a new list of `colorCount` colours with alpha 255 (empty
// for a count of 0 or below). Hue, saturation and luminance arguments are fractions of 0..1
// handed to the HSL type, which clamps them; harmony angles are in degrees. All draws come
// from one shared generator, seeded from the clock; main thread only.
class ProceduralPalette {
public:
    // (int)(value * 256), then clamped to 0..255: 1.0 gives 255, 0.5 gives 128.
    static int FloatToByte(double value);
    static float ByteToFloat(int byteValue);
    static int SaturateByte(int byteValue);
    static int SaturateToByte(float floatValue);
    // A colour on the closed loop of stops for 0 <= t < 1 (the last stop blends back into the
    // first). No stops, or a t that lands on no stop (t >= 1, t <= -1/n): IndexOutOfRangeError.
    static ByteColor SampleLinearGradient(std::span<const ByteColor> colors, double t);

    static std::vector<ByteColor> GenerateColors_Uniform(int colorCount);
    static std::vector<ByteColor> GenerateColors_Harmony(int colorCount, float offsetAngle1,
                                                         float offsetAngle2, float rangeAngle0,
                                                         float rangeAngle1, float rangeAngle2,
                                                         float saturation, float luminance);
    static std::vector<ByteColor> GenerateColors_Harmony2(int colorCount, float offsetAngle1,
                                                          float offsetAngle2, float rangeAngle0,
                                                          float rangeAngle1, float rangeAngle2,
                                                          float saturation, float saturationRange,
                                                          float luminance, float luminanceRange);
    // Each step moves every channel up or down by between min and max of the full range.
    static std::vector<ByteColor> GenerateColors_RandomWalk(int colorCount, ByteColor startColor, float min,
                                                            float max);
    // RandomMixPaint when `paint` is true, else RandomMix.
    static std::vector<ByteColor> GenerateColors_RandomMix(int colorCount, ByteColor color1, ByteColor color2,
                                                           ByteColor color3, float greyControl, bool paint);
    static std::vector<ByteColor> GenerateColors_RandomAdd(int colorCount, ByteColor color1, ByteColor color2,
                                                           ByteColor color3, float nonGrayBias);
    static std::vector<ByteColor> GenerateColors_Offset(int colorCount, ByteColor color, float maxRange);
    static std::vector<ByteColor> GenerateColors_Hue(int colorCount, float saturation, float luminance);
    static std::vector<ByteColor> GenerateColors_Saturation(int colorCount, float hue, float luminance);
    static std::vector<ByteColor> GenerateColors_Luminance(int colorCount, float hue, float saturation);
    static std::vector<ByteColor> GenerateColors_SaturationLuminance(int colorCount, float hue);
    static std::vector<ByteColor> GenerateColors_GoldenRatioRainbow(int colorCount, float saturation,
                                                                    float luminance);
    // `saturation` and `luminance` have no effect: the colours come from the gradient.
    static std::vector<ByteColor> GenerateColors_GoldenRatioGradient(int colorCount,
                                                                     std::span<const ByteColor> gradient,
                                                                     float saturation, float luminance);
    // Random hues from startHue upward to endHue, through 1 back to 0 when end < start.
    static std::vector<ByteColor> GenerateColors_HueRange(int colorCount, float startHue, float endHue,
                                                          float saturation, float luminance);
    static std::vector<ByteColor> GenerateColors_JitteredRainbow(int colorCount, float startHue, float endHue,
                                                                 float saturation, float luminance,
                                                                 bool jitter);

    // The three colours mixed with random weights (one of them damped by greyControl):
    // channel by channel, on hue/saturation/luminance, or on the channels' complements.
    static ByteColor RandomMix(ByteColor color1, ByteColor color2, ByteColor color3, float greyControl);
    static ByteColor RandomMixHSL(ByteColor color1, ByteColor color2, ByteColor color3, float greyControl);
    static ByteColor RandomMixPaint(ByteColor color1, ByteColor color2, ByteColor color3, float greyControl);
    // Additive mix with weights divided by their 20-norm (so they can add up to more than 1);
    // channels clamped to 255.
    static ByteColor RandomAdd(ByteColor color1, ByteColor color2, ByteColor color3, float nonGrayBias);

    // The shared generator.
    static Engine::SeededRandom& Generator();
    // Tests: draw from `source` (not owned), or from a generator with a fixed seed when null.
    static void SetSourceForTests(Engine::IRandomSource* source);
};

} // namespace ProceduralPalette
