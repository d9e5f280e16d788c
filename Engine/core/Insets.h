#pragma once

#include "Engine/core/Rect.h"

namespace Engine {

// Padding or margins in whole units on each side of a rectangle.
struct Insets {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    constexpr Insets() = default;
    constexpr Insets(int leftValue, int rightValue, int topValue, int bottomValue)
        : left(leftValue), right(rightValue), top(topValue), bottom(bottomValue) {}

    constexpr int Horizontal() const { return left + right; }
    constexpr int Vertical() const { return top + bottom; }

    // Grows the rectangle by the offsets (y grows upwards, so bottom moves the minimum edge).
    constexpr Rect Add(Rect r) const {
        return Rect::FromMinMax(r.XMin() - static_cast<float>(left), r.YMin() - static_cast<float>(bottom),
                                r.XMax() + static_cast<float>(right), r.YMax() + static_cast<float>(top));
    }
    // Shrinks the rectangle by the offsets.
    constexpr Rect Remove(Rect r) const {
        return Rect::FromMinMax(r.XMin() + static_cast<float>(left), r.YMin() + static_cast<float>(bottom),
                                r.XMax() - static_cast<float>(right), r.YMax() - static_cast<float>(top));
    }
};

constexpr bool operator==(Insets a, Insets b) {
    return a.left == b.left && a.right == b.right && a.top == b.top && a.bottom == b.bottom;
}
constexpr bool operator!=(Insets a, Insets b) { return !(a == b); }

} // namespace Engine
