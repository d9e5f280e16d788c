#pragma once

// Formulas of arithmetic progressions in single precision.
class MathfArithmeticProgression {
public:
    // The sum of n terms from a1 to an.
    static float Sum(float a1, float an, float n);
    // The last count at or above startN whose mean-based sum stays below `sum`, minus one step;
    // a progression whose mean is not positive can never reach a positive sum and is refused.
    static int ApproximateNFromSum(float a1, float an, float sum, int startN);
    // The common difference of n terms starting at a1 with that sum (n of 0 or 1 divides by zero).
    static float CalculateRate(int n, float a1, float sum);
};
