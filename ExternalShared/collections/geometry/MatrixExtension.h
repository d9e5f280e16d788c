#pragma once

#include "Engine/core/Matrix4x4.h"

namespace Vexo::Extensions {

class MatrixExtension {
public:
    // result = lhs x rhs, element by element, row by row, straight into `result`: it must be
    // a matrix other than lhs and rhs. Nothing is allocated or copied.
    static void Mul(Engine::Matrix4x4& result, const Engine::Matrix4x4& lhs, const Engine::Matrix4x4& rhs);
};

} // namespace Vexo::Extensions
