/*
 * Evaluates scalar formulas without keeping any state, so calls can come in any order. The easing
 * functions with a start and an end compute a weight first and then scale it by the range. Clamped
 * integer interpolation limits t and delegates to the unclamped form, which adds and subtracts
 * through unsigned types. Sampling an array takes its segment from FindSampleSegment, which also
 * rejects arrays that are too short.
 */
#include "ExternalShared/collections/math/MathfHelper.h"

#include "Engine/core/Math.h"
#include "ExternalShared/collections/math/SampleSegment.h"

#include <algorithm>
#include <cmath>

namespace Vexo::Helpers {

namespace {

// Wrapping 32-bit arithmetic (the integer forms wrap on overflow rather than trap).
int WrapAdd(int a, int b) {
    // Signed overflow is undefined in C++ while unsigned arithmetic is modulo 2^32, so the sum is
    // formed unsigned and converted back: INT_MAX + 1 gives INT_MIN.
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
int WrapSub(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
std::int64_t WrapAdd64(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}
std::int64_t WrapSub64(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}

} // namespace

std::int64_t MathfHelper::Max(std::span<const std::int64_t> values) {
    // max_element returns end() for an empty span, which must not be dereferenced.
    if (values.empty()) return 0;
    return *std::max_element(values.begin(), values.end());
}

float MathfHelper::RoundToPrecision(float a, int precision) {
    float c = 1.0f;
    // A precision of zero or less skips the loop and leaves the scale at 1, so a is rounded to a
    // whole number.
    for (int i = 0; i < precision; ++i)
        c *= 10.0f;
    return Engine::Math::Round(a * c) / c; // halfway values go to the even integer
}

bool MathfHelper::ApproximatelyScale(float a, float b, int precision) {
    // Both sides are rounded before the comparison, so closeness depends on the decimal step: at
    // precision 2, 1.231 and 1.234 both become 1.23, but 1.234 and 1.236 become 1.23 and 1.24.
    return Engine::Math::NearlyEqual(RoundToPrecision(a, precision), RoundToPrecision(b, precision));
}

bool MathfHelper::Between(float value, float min, float max) { return min <= value && value <= max; }

bool MathfHelper::Between(int value, int min, int max) { return min <= value && value < max; }

int MathfHelper::MinMax(int value, int min, int max) {
    if (value > max) return max;
    if (value < min) return min;
    return value;
}

float MathfHelper::MinMax(float value, float min, float max) {
    if (value > max) return max;
    if (value < min) return min;
    return value;
}

float MathfHelper::Percentage(float value, float min, float max) {
    // An empty range has no fraction to give: none of it is done.
    if (max == min) return 0.0f;
    return (value - min) / (max - min);
}

float MathfHelper::Herp(float start, float end, float value, float amplitude) {
    return (end - start) * Herp(value, amplitude) + start;
}

float MathfHelper::Herp(float value, float amplitude) {
    const float t = Engine::Math::ClampUnit(value);
    const float u = 1.0f - t;
    // The amplitude term vanishes at t = 0 and t = 1, so it bends only the middle: at t = 0.5 the
    // result is 0.75 + 0.25 * amplitude, or 1.25 for amplitude 2.
    return t * (u + 1.0f) + t * (u * amplitude);
}

float MathfHelper::Berp(float start, float end, float value) {
    const float t = Engine::Math::ClampUnit(value);
    const float u = 1.0f - t;
    // The sine supplies the bounce and the power of u below fades it out: at t = 1, u is 0 and k
    // is 1 * (1 + w * 0) = 1.
    const float w = static_cast<float>(
        std::sin(static_cast<double>((t * Engine::Math::PI) * (t * (t * (t * 2.5f)) + 0.2f))));
    const float k = (u * 1.1f + 1.0f) *
                    (t + w * static_cast<float>(std::pow(static_cast<double>(u), static_cast<double>(2.2f))));
    return (end - start) * k + start;
}

bool MathfHelper::RestClampAdd(float min, float max, float& value, float& rest, float addvalue) {
    // With max 10, value 8 and addvalue 5, the sum 13 leaves value 10 and rest 3. Landing exactly
    // on a bound counts as not passing it.
    const float a = value + addvalue;
    if (a > max) {
        rest = a - max;
        value = max;
        return true;
    }
    if (a < min) {
        rest = min - a;
        value = min;
        return true;
    }
    value = a;
    return false;
}

int MathfHelper::Pow2N(int exponentValue) {
    // Shifting a 32-bit value by 32 or more is undefined, so the count is masked first; -1 masks
    // to 31.
    return static_cast<int>(std::uint32_t{1} << (static_cast<std::uint32_t>(exponentValue) & 31u));
}

int MathfHelper::Pow(int baseValue, int exponentValue) {
    // Squaring gives the same wrapped product as repeated multiplication, in log time.
    std::uint32_t result = 1;
    std::uint32_t factor = static_cast<std::uint32_t>(baseValue);
    for (std::uint32_t e = exponentValue > 0 ? static_cast<std::uint32_t>(exponentValue) : 0; e != 0;
         e >>= 1) {
        // The factor is squared every round, and set exponent bits choose which squares enter the
        // result: 5 is binary 101, so 3^5 is 3 * 81 = 243.
        if (e & 1u) result *= factor;
        factor *= factor;
    }
    return static_cast<int>(result);
}

float MathfHelper::Lerp(std::span<const float> array, float t) {
    // The index is at most size - 2, so reading index + 1 does not run past the end. Samples 0,
    // 10, 30 at t = 0.75 give index 1, fraction 0.5 and result 20.
    const SampleSegment at = FindSampleSegment(static_cast<int>(array.size()), t);
    return array[at.index] + at.fraction * (array[at.index + 1] - array[at.index]);
}

float MathfHelper::LerpWithoutClamp(float from, float to, float t) { return (to - from) * t + from; }

int MathfHelper::LerpUnClamped(int from, int to, float t) {
    // The offset is rounded, not the sum: from 1 to 6 at t = 0.5 the offset 2.5 becomes 2 and the
    // result is 3.
    return WrapAdd(from, Engine::Math::RoundInt(static_cast<float>(WrapSub(to, from)) * t));
}

std::int64_t MathfHelper::LerpUnClamped(std::int64_t from, std::int64_t to, float t) {
    const float step = static_cast<float>(WrapSub64(to, from)) * t;
    // Truncation applies to the offset, so results lean towards from in both directions: 10 to 5
    // at t = 0.5 gives -2.5, cut to -2, and so 8.
    return WrapAdd64(from, Engine::Math::TruncateToInt64(step));
}

int MathfHelper::Lerp(int from, int to, float t) { return LerpUnClamped(from, to, Engine::Math::ClampUnit(t)); }

std::int64_t MathfHelper::Lerp(std::int64_t from, std::int64_t to, float t) {
    return LerpUnClamped(from, to, Engine::Math::ClampUnit(t));
}

} // namespace Vexo::Helpers
