/*
 * Sums an arithmetic progression, estimates its term count and derives its common difference, each
 * function working from its arguments alone.
 */
#include "ExternalShared/collections/MathfArithmeticProgression.h"

#include "ExternalShared/collections/Errors.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace {
int WrapSub(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
} // namespace

float MathfArithmeticProgression::Sum(float a1, float an, float n) { return ((a1 + an) * n) * 0.5f; }

int MathfArithmeticProgression::ApproximateNFromSum(float a1, float an, float sum, int startN) {
    // The negated test also catches a NaN sum.
    if (!(sum > 0.0f)) return WrapSub(startN, 1);
    const float m = (a1 + an) * 0.5f;
    if (!(m > 0.0f) || !std::isfinite(sum)) {
        throw Vexo::ArgumentError("The progression never reaches the sum.", "sum");
    }
    if (static_cast<double>(sum) / m >= static_cast<double>(INT_MAX)) {
        throw Vexo::ArgumentOutOfRangeError("The sum needs more terms than an int counts.", "sum");
    }
    // With a1 1, an 3, sum 10 and startN 1, the mean is 2, the loop stops at 5 and 4 is returned.
    while (m * static_cast<float>(startN) < sum)
        ++startN;
    return startN - 1;
}

float MathfArithmeticProgression::CalculateRate(int n, float a1, float sum) {
    // n (n - 1) is an integer product and wraps like one for large n.
    const int previous = WrapSub(n, 1);
    const float terms = static_cast<float>(
        static_cast<int>(static_cast<std::uint32_t>(n) * static_cast<std::uint32_t>(previous)));
    // Solves sum = n a1 + n (n - 1) d / 2 for d: 4, 1 and 10 give 20/12 - 2/3 = 1.
    return 2.0f * sum / terms - 2.0f * a1 / static_cast<float>(previous);
}
