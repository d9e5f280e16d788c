#pragma once

#include <cstdint>
#include <span>

namespace Vexo::Helpers {

// Small scalar helpers. All float work stays in 32-bit floats, in the order written, so
// results match bit for bit wherever the same formula is evaluated.
class MathfHelper {
public:
    // The largest value; 0 for an empty list.
    static std::int64_t Max(std::span<const std::int64_t> values);

    // `a` rounded to `precision` decimals, halfway values to the even digit (0.125 -> 0.12).
    static float RoundToPrecision(float a, int precision);
    static bool ApproximatelyScale(float a, float b, int precision);

    // Floats include both bounds (false for any NaN); integers exclude the upper bound.
    static bool Between(float value, float min, float max);
    static bool Between(int value, int min, int max);

    // The test against max comes first, so with min > max a value above max gives max.
    static int MinMax(int value, int min, int max);
    static float MinMax(float value, float min, float max);

    // (value - min) / (max - min), not clamped; 0 for an empty range.
    static float Percentage(float value, float min, float max);

    // Ease-out with a small overshoot: t(2 - t) + amplitude * t(1 - t), t clamped to 0..1.
    static float Herp(float start, float end, float value, float amplitude);
    static float Herp(float value, float amplitude);
    // Bouncing ease-out from start to end, t clamped to 0..1.
    static float Berp(float start, float end, float value);

    // value += addvalue, clamped to [min, max]; when a bound is passed, `rest` receives the
    // non-negative excess and the result is true. Otherwise `rest` is left alone.
    static bool RestClampAdd(float min, float max, float& value, float& rest, float addvalue);

    // 1 << (exponentValue & 31) as a signed 32-bit value (31 gives INT32_MIN, 32 gives 1).
    static int Pow2N(int exponentValue);
    // baseValue^exponentValue in wrapping 32-bit arithmetic; exponents <= 0 give 1.
    static int Pow(int baseValue, int exponentValue);

    // Piecewise linear over evenly spaced samples; needs at least two samples
    // (IndexOutOfRangeError otherwise).
    static float Lerp(std::span<const float> array, float t);
    static float LerpWithoutClamp(float from, float to, float t);
    // Integer forms round to nearest (ties to even); 64-bit forms truncate toward zero.
    static int LerpUnClamped(int from, int to, float t);
    static std::int64_t LerpUnClamped(std::int64_t from, std::int64_t to, float t);
    static int Lerp(int from, int to, float t);
    static std::int64_t Lerp(std::int64_t from, std::int64_t to, float t);
};

} // namespace Vexo::Helpers
