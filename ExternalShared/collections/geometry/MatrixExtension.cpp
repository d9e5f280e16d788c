/*
 * Multiplies two 4x4 matrices by summing four products per element, writing into the caller's
 * matrix while both operands are still being read.
 */
#include "ExternalShared/collections/geometry/MatrixExtension.h"

namespace Vexo::Extensions {

void MatrixExtension::Mul(Engine::Matrix4x4& result, const Engine::Matrix4x4& lhs,
                          const Engine::Matrix4x4& rhs) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            result.m(i, j) = lhs.m(i, 0) * rhs.m(0, j) + lhs.m(i, 1) * rhs.m(1, j) +
                             lhs.m(i, 2) * rhs.m(2, j) + lhs.m(i, 3) * rhs.m(3, j);
}

} // namespace Vexo::Extensions
