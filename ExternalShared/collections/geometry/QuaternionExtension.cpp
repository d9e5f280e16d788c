/*
 * Builds turns about the z axis for 2D objects and rotates points by a quaternion. The
 * single-point rotations expand the quaternion into rotation matrix rows and leave out terms or
 * rows that flat work does not need, while the batch version uses the full product.
 */
#include "ExternalShared/collections/geometry/QuaternionExtension.h"

#include "Engine/core/Random.h"
#include "ExternalShared/collections/Errors.h"

#include <cmath>

namespace Vexo::Extensions {

using Engine::Quaternion;
using Engine::Vector3;

Quaternion QuaternionExtension::LookRotation2D(Vector3 from, Vector3 to) {
    // atan2 keeps the quadrant and accepts a zero x difference. From (0, 0) to (0, 1) gives 90
    // degrees, so an object's local x axis ends up facing the target.
    const float degrees = std::atan2(to.y - from.y, to.x - from.x) * 57.29578f;
    return Quaternion::FromAxisAngle(degrees, Vector3(0.0f, 0.0f, 1.0f));
}

Quaternion QuaternionExtension::RandomZ() {
    return Quaternion::FromAxisAngle(static_cast<float>(Engine::Random::Range(0, 360)),
                                 Vector3(0.0f, 0.0f, 1.0f));
}

void QuaternionExtension::MulSkipZ(Vector3& result, const Quaternion& q, const Vector3& p) {
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    // x is stored before the later rows read p again, so result must not be the same vector as p;
    // the same holds for MulXY.
    result.x = (1.0f - (q.y * y2 + q.z * z2)) * p.x + (q.x * y2 - q.w * z2) * p.y;
    result.y = (q.x * y2 + q.w * z2) * p.x + (1.0f - (q.x * x2 + q.z * z2)) * p.y;
    result.z = (q.x * z2 - q.w * y2) * p.x + (q.y * z2 + q.w * x2) * p.y;
}

void QuaternionExtension::MulXY(Vector3& result, const Quaternion& q, const Vector3& p) {
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    result.x =
        (1.0f - (q.y * y2 + q.z * z2)) * p.x + (q.x * y2 - q.w * z2) * p.y + (q.x * z2 + q.w * y2) * p.z;
    result.y =
        (q.x * y2 + q.w * z2) * p.x + (1.0f - (q.x * x2 + q.z * z2)) * p.y + (q.y * z2 - q.w * x2) * p.z;
    result.z = 0.0f;
}

void QuaternionExtension::MulX(Vector3& result, const Quaternion& q, const Vector3& p) {
    const float y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    result.x =
        (1.0f - (q.y * y2 + q.z * z2)) * p.x + (q.x * y2 - q.w * z2) * p.y + (q.x * z2 + q.w * y2) * p.z;
    result.y = 0.0f;
    result.z = 0.0f;
}

void QuaternionExtension::Mul(std::span<const Vector3> input, const Quaternion& q, std::span<Vector3> output,
                              int outputStartIndex, int length) {
    for (int j = 0; j < length; ++j) {
        // The sum is formed in 64 bits so that a large start index plus j cannot overflow int
        // before the range check.
        const long long target = static_cast<long long>(outputStartIndex) + j;
        if (static_cast<std::size_t>(j) >= input.size() || target < 0 ||
            static_cast<unsigned long long>(target) >= output.size())
            throw IndexOutOfRangeError();
        output[static_cast<std::size_t>(target)] = q * input[static_cast<std::size_t>(j)];
    }
}

} // namespace Vexo::Extensions
