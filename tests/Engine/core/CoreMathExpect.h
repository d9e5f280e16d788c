/*
 * Supplies the comparisons that the math tests use where rounding makes exact equality too strict.
 * The helpers return an AssertionResult, so EXPECT_TRUE around a call prints both values on
 * failure instead of a bare false. They are inline because several test sources may include the
 * header.
 */
#pragma once

#include "Engine/core/Quaternion.h"
#include "Engine/core/Vector2.h"
#include "Engine/core/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace CoreMathTest {

inline ::testing::AssertionResult Near(Engine::Vector3 actual, Engine::Vector3 expected,
                                       float tolerance = 1e-5f) {
    // The tolerance is absolute and applies per component, so it suits values near one. A NaN
    // component fails, since its comparison is false.
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

inline ::testing::AssertionResult Near(Engine::Vector2 actual, Engine::Vector2 expected,
                                       float tolerance = 1e-5f) {
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", " << expected.y << ")";
}

// Same rotation: q and -q are equal rotations.
inline ::testing::AssertionResult SameRotation(Engine::Quaternion a, Engine::Quaternion b,
                                               float tolerance = 1e-5f) {
    // The dot of two unit quaternions is the cosine of half the angle between them. With the
    // default tolerance, rotations up to about 0.5 degrees apart pass: 2 * acos(0.99999) is
    // roughly 0.009 radians.
    float d = std::fabs(Engine::Quaternion::Dot(a.Normalized(), b.Normalized()));
    if (d >= 1.0f - tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") is not the rotation (" << b.x
           << ", " << b.y << ", " << b.z << ", " << b.w << ")";
}

} // namespace CoreMathTest
