/*
 * Builds lists of random colours, from channels directly or through HslColor, with numbers drawn
 * from one shared generator. That generator is state common to all calls, so the number and order
 * of draws decide the result: adding, dropping or swapping a draw changes this palette and the
 * ones made after it from the same seed. The three-colour mixes take their weights from
 * DrawMixWeights, while RandomAdd normalises its own. SetSourceForTests replaces the generator in
 * place, which makes a run repeatable.
 */
#include "ExternalShared/collections/color/ProceduralPalette.h"

#include "Engine/core/Math.h"
#include "ExternalShared/collections/Errors.h"
#include "ExternalShared/collections/color/HSL.h"
#include "ExternalShared/runtime/FrameworkStatics.h"

#include <algorithm>
#include <cmath>

namespace ProceduralPalette {

using Tesquil::GFX::Conversion::HSL;

namespace {

// Empty tag type; it serves only to name the owner in the StateOf lookup below.
struct SharedGeneratorOwner {};

// One per game.
Engine::SeededRandom& SharedGenerator() {
    return FrameworkStatics::StateOf<SharedGeneratorOwner, Engine::SeededRandom>();
}

double NextDouble() { return SharedGenerator().NextDouble(); }

ByteColor HslColor(double h, double s, double l) { return HSL(h, s, l).Color(); }

std::vector<ByteColor> Reserve(int colorCount) {
    std::vector<ByteColor> colors;
    // A negative count cast to size_t would become a huge size and make reserve throw, so it is
    // left out here; the callers' loops then do not run and the list stays empty.
    if (colorCount > 0) colors.reserve(static_cast<std::size_t>(colorCount));
    return colors;
}

// Weights of the three colours: one, chosen at random, damped by `damping`; normalised by
// their sum. A zero sum (every weight zero) falls back to equal thirds instead of NaN.
struct MixWeights {
    // In the order of the colours: w[0] belongs to color1, w[1] to color2, w[2] to color3.
    float w[3];
};

// Takes four draws, one byte for the damped index and then three weights. With damping 0, index 2
// and draws 0.4, 0.2, 0.6 the weights become 0.4, 0.2, 0 and, divided by their sum 0.6, about
// 0.667, 0.333, 0: the third colour drops out of the mix.
MixWeights DrawMixWeights(float damping) {
    const int damped = RandomExtensions::NextByte(SharedGenerator()) % 3;
    double w[3];
    for (double& weight : w)
        weight = NextDouble();
    w[damped] *= damping;
    const double sum = w[0] + w[1] + w[2];
    if (sum == 0.0 || !std::isfinite(sum)) return {{1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f}};
    return {{static_cast<float>(w[0] / sum), static_cast<float>(w[1] / sum), static_cast<float>(w[2] / sum)}};
}

// With weights that add up to 1 this is a weighted average, cut to an integer: weights 0.5, 0.25,
// 0.25 on 200, 100, 40 give 100 + 25 + 10 = 135.
int Mix(const MixWeights& m, int a, int b, int c) {
    return Engine::Math::TruncateToInt(m.w[0] * static_cast<float>(a) + m.w[1] * static_cast<float>(b) +
                                       m.w[2] * static_cast<float>(c));
}

// Positive remainder: a hue below 0 wraps to the top of the circle.
double WrapHue(double hue) {
    // fmod keeps the sign of its first argument, so -0.25 stays -0.25 and needs the added turn to
    // become 0.75.
    double h = std::fmod(hue, 1.0);
    if (h < 0.0) h += 1.0;
    return h;
}

double HarmonyAngle(double x, float offsetAngle1, float offsetAngle2, float rangeAngle0, float rangeAngle1,
                    float rangeAngle2) {
    double a = (static_cast<double>(rangeAngle0) + rangeAngle1 + rangeAngle2) * x;
    if (a > rangeAngle0)
        a += a < static_cast<double>(rangeAngle0) + rangeAngle1 ? offsetAngle1 : offsetAngle2;
    return a;
}

int WalkChannel(int channel, int sign, float min, float max) {
    const double x = NextDouble();
    // 0.00390625 is 1/256, the inverse of FloatToByte's scale, so a step of zero leaves the
    // channel as it was. Channel 128 with sign -1 and a step of 0.2 gives 0.5 - 0.2 = 0.3, then
    // 76.8, cut to 76.
    return ProceduralPalette::FloatToByte(channel * 0.00390625 + sign * (min + (max - min) * x));
}

} // namespace

int RandomExtensions::NextByte(Engine::SeededRandom& random) {
    return ProceduralPalette::FloatToByte(random.NextDouble());
}

float RandomExtensions::NextFloat(Engine::SeededRandom& random) {
    return static_cast<float>(random.NextDouble());
}

// The factor 256 rather than 255 splits 0..1 into 256 equally wide bins; only an input of 1.0 or
// more reaches 256 and needs the upper clamp.
int ProceduralPalette::FloatToByte(double value) {
    return SaturateByte(Engine::Math::TruncateToInt(value * 256.0));
}

// Gives 255 / 256 = 0.99609375 for 255, not 1. FloatToByte turns the result back into the same
// byte for 0..255. ByteColor::ToColor divides by 255 instead, so the two scales must not be mixed.
float ProceduralPalette::ByteToFloat(int byteValue) { return static_cast<float>(byteValue) * 0.00390625f; }

int ProceduralPalette::SaturateByte(int byteValue) {
    if (byteValue >= 256) return 255;
    if (byteValue < 0) return 0;
    return byteValue;
}

// Unlike FloatToByte this does not scale: the input is already in units of 0..255, so 300.7 gives
// 255 and 0.9 gives 0.
int ProceduralPalette::SaturateToByte(float floatValue) {
    return SaturateByte(Engine::Math::TruncateToInt(floatValue));
}

// Cuts 0..1 into n segments of width 1/n, one starting at each stop. With 4 stops and t = 0.3, k =
// 1 and f = (0.3 - 0.25) / 0.25 = 0.2, so the result is 80% of stop 1 and 20% of stop 2. The
// stops' alpha is ignored.
ByteColor ProceduralPalette::SampleLinearGradient(std::span<const ByteColor> colors, double t) {
    const int n = static_cast<int>(colors.size());
    if (n == 0) throw Vexo::IndexOutOfRangeError();
    const int k = Engine::Math::TruncateToInt(n * t);
    if (k < 0 || k >= n) throw Vexo::IndexOutOfRangeError();
    // The modulo closes the loop; with a single stop it is its own neighbour and the colour is
    // constant.
    const int next = (k + 1) % n;
    const double w = 1.0 / n;
    const double f = (t - w * k) / w;
    const ByteColor& a = colors[k];
    const ByteColor& b = colors[next];
    auto blend = [f](int x, int y) { return Engine::Math::TruncateToInt((1.0 - f) * x + f * y); };
    return ByteColor(255, blend(a.R, b.R), blend(a.G, b.G), blend(a.B, b.B));
}

std::vector<ByteColor> ProceduralPalette::GenerateColors_Uniform(int colorCount) {
    std::vector<ByteColor> colors = Reserve(colorCount);
    for (int i = 0; i < colorCount; ++i) {
        // Drawn in separate statements because C++ leaves the evaluation order of function
        // arguments open, and the channels would otherwise depend on the compiler.
        const int r = RandomExtensions::NextByte(SharedGenerator());
        const int g = RandomExtensions::NextByte(SharedGenerator());
        const int b = RandomExtensions::NextByte(SharedGenerator());
        colors.push_back(ByteColor::FromArgb(255, r, g, b));
    }
    return colors;
}

std::vector<ByteColor> ProceduralPalette::GenerateColors_Harmony(int colorCount, float offsetAngle1,
                                                                 float offsetAngle2, float rangeAngle0,
                                                                 float rangeAngle1, float rangeAngle2,
                                                                 float saturation, float luminance) {
    // One reference hue for the whole list, which ties the colours together; it is drawn even when
    // the list stays empty.
    const double reference = NextDouble();
    std::vector<ByteColor> colors = Reserve(colorCount);
    for (int i = 0; i < colorCount; ++i) {
        const double a =
            HarmonyAngle(NextDouble(), offsetAngle1, offsetAngle2, rangeAngle0, rangeAngle1, rangeAngle2);
        // The sum is in degrees and may pass a full turn: reference 0.9 and a = 195 give 519 /
        // 360, about 1.44, which wraps to 0.44.
        colors.push_back(HslColor(WrapHue((reference * 360.0 + a) / 360.0), saturation, luminance));
    }
    return colors;
}

std::vector<ByteColor> ProceduralPalette::GenerateColors_Harmony2(int colorCount, float offsetAngle1,
                                                                  float offsetAngle2, float rangeAngle0,
                                                                  float rangeAngle1, float rangeAngle2,
                                                                  float saturation, float saturationRange,
                                                                  float luminance, float luminanceRange) {
    const double reference = NextDouble();
    std::vector<ByteColor> colors = Reserve(colorCount);
    for (int i = 0; i < colorCount; ++i) {
        const double a =
            HarmonyAngle(NextDouble(), offsetAngle1, offsetAngle2, rangeAngle0, rangeAngle1, rangeAngle2);
        // Three draws per colour, in the order angle, saturation, luminance.
        const double xs = NextDouble();
        const double xl = NextDouble();
        // Half the range falls on either side of the centre: saturation 0.6 with range 0.4 gives
        // 0.4 to 0.8. What leaves 0..1 is clamped by HSL.
        colors.push_back(HslColor(WrapHue((reference * 360.0 + a) / 360.0),
                                  (xs - 0.5) * saturationRange + saturation,
                                  (xl - 0.5) * luminanceRange + luminance));
    }
    return colors;
}

std::vector<ByteColor> ProceduralPalette::GenerateColors_RandomWalk(int colorCount, ByteColor startColor,
                                                                    float min, float max) {
    std::vector<ByteColor> colors = Reserve(colorCount);
    // The start colour is not put in the list; the first entry is already one step away from it.
    ByteColor previous = startColor;
    for (int i = 0; i < colorCount; ++i) {
        int signs[3];
        // All three signs are drawn before the three step sizes, so a colour takes six draws in
        // that fixed order.
        for (int& sign : signs)
            sign = SharedGenerator().Next(2) == 1 ? -1 : 1;
        const int r = WalkChannel(previous.R, signs[0], min, max);
        const int g = WalkChannel(previous.G, signs[1], min, max);
        const int b = WalkChannel(previous.B, signs[2], min, max);
        // The next step starts from the clamped, truncated channels, so a walk that hits 0 or 255
        // goes on from there and carries no overshoot.
        previous = ByteColor::FromArgb(255, r, g, b);
        colors.push_back(previous);
    }
    return colors;
}

std::vector<ByteColor> ProceduralPalette::GenerateColors_RandomMix(int colorCount, ByteColor color1,
                                                                   ByteColor color2, ByteColor color3,
                                                                   float greyControl, bool paint) {
    std::vector<ByteColor> colors = Reserve(colorCount);
    for (int i = 0; i < colorCount; ++i) {
        // Either branch takes four draws per colour, so `paint` does not shift the draws that
        // follow.
        colors.push_back(paint ? RandomMixPaint(color1, color2, color3, greyControl)
                               : RandomMix(color1, color2, color3, greyControl));
    }
    return colors;
}

std::vector<ByteColor> ProceduralPalette::GenerateColors_RandomAdd(int colorCount, ByteColor color1,
                                                                   ByteColor color2, ByteColor color3,
                                                                   float nonGrayBias) {
    std::vector<ByteColor> colors = Reserve(colorCount);
    for (int i = 0; i < colorCount; ++i)
        colors.push_back(RandomAdd(color1, color2, color3, nonGrayBias));
    return colors;
}

std::vector<ByteColor> ProceduralPalette::GenerateColors_Offset(int colorCount, ByteColor color,
                                                                float maxRange) {
    std::vector<ByteColor> colors = Reserve(colorCount);
    auto offset = [maxRange](int channel) {
        const double x = NextDouble();
        // Maps x from 0..1 to -maxRange..maxRange. Channel 128 with maxRange 0.25 and x = 0.75
        // gives 0.5 + 0.375 - 0.25 = 0.625, which is 160. Each colour starts from the same base,
        // so the offsets do not add up along the list as they do in the random walk.
        return FloatToByte(channel * 0.00390625 + maxRange * (x + x) - maxRange);
    };
    for (int i = 0; i < colorCount; ++i) {
        const int r = offset(color.R);
        const int g = offset(color.G);
        const int b = offset(color.B);
        colors.push_back(ByteColor::FromArgb(255, r, g, b));
    }
    return colors;
}

std::vector<ByteColor> ProceduralPalette::GenerateColors_Hue(int colorCount, float saturation,
                                                             float luminance) {
    std::vector<ByteColor> colors = Reserve(colorCount);
    for (int i = 0; i < colorCount; ++i)
        colors.push_back(HslColor(NextDouble(), saturation, luminance));
    return colors;
}

std::vector<ByteColor> ProceduralPalette::GenerateColors_Saturation(int colorCount, float hue,
                                                                    float luminance) {
    std::vector<ByteColor> colors = Reserve(colorCount);
    for (int i = 0; i < colorCount; ++i)
        colors.push_back(HslColor(hue, NextDouble(), luminance));
    return colors;
}

std::vector<ByteColor> ProceduralPalette::GenerateColors_Luminance(int colorCount, float hue,
                                                                   float saturation) {
    std::vector<ByteColor> colors = Reserve(colorCount);
    for (int i = 0; i < colorCount; ++i)
        colors.push_back(HslColor(hue, saturation, NextDouble()));
    return colors;
}

std::vector<ByteColor> ProceduralPalette::GenerateColors_SaturationLuminance(int colorCount, float hue) {
    std::vector<ByteColor> colors = Reserve(colorCount);
    for (int i = 0; i < colorCount; ++i) {
        // Saturation is drawn before luminance; inside the call's argument list the order would be
        // open.
        const double s = NextDouble();
        const double l = NextDouble();
        colors.push_back(HslColor(hue, s, l));
    }
    return colors;
}

std::vector<ByteColor> ProceduralPalette::GenerateColors_GoldenRatioRainbow(int colorCount, float saturation,
                                                                            float luminance) {
    std::vector<ByteColor> colors = Reserve(colorCount);
    // The only draw; the remaining hues follow from it. A step of 0.618034, the golden ratio's
    // fraction, keeps neighbours in the list far apart without knowing the count: 0.2 is followed
    // by about 0.818 and then 0.436.
    double h = NextDouble();
    for (int i = 0; i < colorCount; ++i) {
        colors.push_back(HslColor(h, saturation, luminance));
        h = std::fmod(h + 0.618034, 1.0);
    }
    return colors;
}

std::vector<ByteColor>
ProceduralPalette::GenerateColors_GoldenRatioGradient(int colorCount, std::span<const ByteColor> gradient,
                                                      float /*saturation*/, float /*luminance*/) {
    std::vector<ByteColor> colors = Reserve(colorCount);
    double h = NextDouble();
    for (int i = 0; i < colorCount; ++i) {
        // An empty gradient throws here, but only when at least one colour is asked for.
        colors.push_back(SampleLinearGradient(gradient, h));
        // Keeping h below 1 is needed here beyond tidiness, as SampleLinearGradient throws from t
        // = 1 on.
        h = std::fmod(h + 0.618034, 1.0);
    }
    return colors;
}

std::vector<ByteColor> ProceduralPalette::GenerateColors_HueRange(int colorCount, float startHue,
                                                                  float endHue, float saturation,
                                                                  float luminance) {
    double w = static_cast<double>(endHue) - startHue;
    // A negative width means the range passes through 1. From 0.9 to 0.1 the width is -0.8 + 1 =
    // 0.2, and a draw of 0.75 gives 1.05, brought back to 0.05 below. Equal ends give width 0 and
    // a single hue.
    if (w < 0.0) w += 1.0;
    std::vector<ByteColor> colors = Reserve(colorCount);
    for (int i = 0; i < colorCount; ++i) {
        double h = startHue + w * NextDouble();
        if (h > 1.0) h -= 1.0;
        colors.push_back(HslColor(h, saturation, luminance));
    }
    return colors;
}

std::vector<ByteColor> ProceduralPalette::GenerateColors_JitteredRainbow(int colorCount, float startHue,
                                                                         float endHue, float saturation,
                                                                         float luminance, bool jitter) {
    // Drawn ahead of the early return and whether or not `jitter` is set, so even an empty list
    // uses one number.
    const double shift = NextDouble();
    std::vector<ByteColor> colors = Reserve(colorCount);
    if (colorCount <= 0) return colors;
    double w = static_cast<double>(endHue) - startHue;
    if (w < 0.0) w += 1.0;
    const double step = w / colorCount;
    for (int i = 0; i < colorCount; ++i) {
        // The range is cut into colorCount equal slots with one hue in each. With jitter every
        // slot draws its own position; without it all slots use the same shift, so the hues are
        // evenly spaced. A width of 0.8 and 4 colours give slots of 0.2.
        double h = jitter ? startHue + (step * i + step * NextDouble()) : step * shift + step * i + startHue;
        if (h > 1.0) h -= 1.0;
        colors.push_back(HslColor(h, saturation, luminance));
    }
    return colors;
}

ByteColor ProceduralPalette::RandomMix(ByteColor color1, ByteColor color2, ByteColor color3,
                                       float greyControl) {
    const MixWeights m = DrawMixWeights(greyControl);
    return ByteColor::FromArgb(255, Mix(m, color1.R, color2.R, color3.R),
                               Mix(m, color1.G, color2.G, color3.G), Mix(m, color1.B, color2.B, color3.B));
}

ByteColor ProceduralPalette::RandomMixHSL(ByteColor color1, ByteColor color2, ByteColor color3,
                                          float greyControl) {
    const MixWeights m = DrawMixWeights(greyControl);
    const HSL a(color1);
    const HSL b(color2);
    const HSL c(color3);
    // Mixes the three values as plain numbers; hue is averaged along 0..1 and not around the
    // circle.
    const HSL mixed(m.w[0] * a.H() + m.w[1] * b.H() + m.w[2] * c.H(),
                    m.w[0] * a.S() + m.w[1] * b.S() + m.w[2] * c.S(),
                    m.w[0] * a.L() + m.w[1] * b.L() + m.w[2] * c.L());
    return mixed.Color();
}

ByteColor ProceduralPalette::RandomMixPaint(ByteColor color1, ByteColor color2, ByteColor color3,
                                            float greyControl) {
    const MixWeights m = DrawMixWeights(greyControl);
    // With weights that add up to 1 this matches RandomMix for the same weights except in
    // rounding: truncating the complement rounds the channel up. An average of 135.5 gives 135
    // there, but here 255 - 119 = 136.
    auto paint = [&m](int a, int b, int c) { return 255 - Mix(m, 255 - a, 255 - b, 255 - c); };
    return ByteColor::FromArgb(255, paint(color1.R, color2.R, color3.R), paint(color1.G, color2.G, color3.G),
                               paint(color1.B, color2.B, color3.B));
}

ByteColor ProceduralPalette::RandomAdd(ByteColor color1, ByteColor color2, ByteColor color3,
                                       float nonGrayBias) {
    const int damped = RandomExtensions::NextByte(SharedGenerator()) % 3;
    double w[3];
    for (double& weight : w)
        weight = NextDouble();
    w[damped] *= nonGrayBias;
    // The 20-norm lies just above the largest weight, so dividing by it brings that weight to
    // about 1 and keeps the ratios. Weights 0.8, 0.4, 0.2 become about 1, 0.5, 0.25.
    double d = std::pow(std::pow(w[0], 20.0) + std::pow(w[1], 20.0) + std::pow(w[2], 20.0), 0.05);
    if (d == 0.0 || !std::isfinite(d)) {
        // The powers under- or overflowed: the same norm taken on weights scaled by the
        // largest one. All weights zero leave nothing to add.
        const double largest = std::max({std::fabs(w[0]), std::fabs(w[1]), std::fabs(w[2])});
        d = 0.0;
        if (largest > 0.0 && std::isfinite(largest)) {
            double sum = 0.0;
            for (double weight : w)
                sum += std::pow(weight / largest, 20.0);
            // After scaling, the largest weight contributes exactly 1, so the sum lies between 1
            // and 3 and cannot vanish; multiplying by `largest` undoes the scaling.
            d = largest * std::pow(sum, 0.05);
        }
    }
    // With d = 0 the weights are set to zero and the result is black, instead of dividing by zero.
    for (double& weight : w)
        weight = d > 0.0 ? weight / d : 0.0;
    auto add = [&w](int a, int b, int c) {
        return SaturateByte(Engine::Math::TruncateToInt(w[0] * a + w[1] * b + w[2] * c));
    };
    return ByteColor::FromArgb(255, add(color1.R, color2.R, color3.R), add(color1.G, color2.G, color3.G),
                               add(color1.B, color2.B, color3.B));
}

// Hands out the live generator, so numbers a caller draws from it shift the colours made
// afterwards.
Engine::SeededRandom& ProceduralPalette::Generator() { return SharedGenerator(); }

void ProceduralPalette::SetSourceForTests(Engine::IRandomSource* source) {
    // Assigns into the existing object, so references obtained earlier from Generator() draw from
    // the new source too. Null selects seed 0 and does not bring back the clock seed.
    SharedGenerator() = source != nullptr ? Engine::SeededRandom(*source) : Engine::SeededRandom(0);
}

} // namespace ProceduralPalette
