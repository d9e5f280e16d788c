#pragma once

#include "Engine/core/Quaternion.h"
#include "Engine/core/Vector3.h"
#include "Engine/core/Vector4.h"

#include <span>

namespace Vexo::Extensions {

// Quaternion helpers for 2D work. The point rotations write into the caller's result and
// compute only the rows they need; the quaternion is taken to be of unit length.
class QuaternionExtension {
public:
    static Engine::Vector4 ToVector4(Engine::Quaternion q) { return {q.x, q.y, q.z, q.w}; }
    static Engine::Quaternion ToQuaternion(Engine::Vector4 v) { return {v.x, v.y, v.z, v.w}; }

    // The turn about z that points from `from` to `to`.
    static Engine::Quaternion LookRotation2D(Engine::Vector3 from, Engine::Vector3 to);
    // A turn about z by a whole number of degrees, 0 to 359, from the shared generator.
    static Engine::Quaternion RandomZ();

    // result = q applied to (p.x, p.y, 0).
    static void MulSkipZ(Engine::Vector3& result, const Engine::Quaternion& q, const Engine::Vector3& p);
    // result = (x, y of q applied to p, 0).
    static void MulXY(Engine::Vector3& result, const Engine::Quaternion& q, const Engine::Vector3& p);
    // result = (x of q applied to p, 0, 0).
    static void MulX(Engine::Vector3& result, const Engine::Quaternion& q, const Engine::Vector3& p);
    // output[outputStartIndex + j] = q applied to input[j] for j < length. Throws
    // Vexo::IndexOutOfRangeError at the first index past either end (earlier elements
    // are written by then).
    static void Mul(std::span<const Engine::Vector3> input, const Engine::Quaternion& q,
                    std::span<Engine::Vector3> output, int outputStartIndex, int length);
};

} // namespace Vexo::Extensions
