#pragma once

#include "Engine/core/Rect.h"
#include "Engine/core/Insets.h"
#include "Engine/core/Vector2.h"
#include "Engine/core/Vector3.h"

namespace Vexo::Extensions {

// Edge arithmetic on rectangles. Every member takes the rectangle by value and returns a new
// one. "From the edges" means x = xMin, width = xMax - xMin (likewise for y).
class RectExtension {
public:
    static float GetRightSide(Engine::Rect rect);
    static float GetRightSide(Engine::Rect rect, float additionalValue);

    // True when the two rectangles share interior area (x, y is the minimum corner; touching
    // edges do not overlap). A negative width or height is read as the same extent mirrored.
    static bool Intersect(Engine::Rect rectA, Engine::Rect rectB);
    static bool isIntersect(Engine::Rect rectA, Engine::Rect rectB);

    static Engine::Rect AddXY(Engine::Rect r, float x, float y);
    // Offsets by a position's x and y; its z is ignored.
    static Engine::Rect Add(Engine::Rect r, Engine::Vector3 position);
    static Engine::Rect AddX(Engine::Rect r, float x);
    static Engine::Rect AddY(Engine::Rect r, float y);
    static Engine::Rect AddWidth(Engine::Rect r, float width);
    static Engine::Rect AddHeight(Engine::Rect r, float height);

    // Move one edge and keep the other three.
    static Engine::Rect AddXMin(Engine::Rect r, float x);
    static Engine::Rect AddXMax(Engine::Rect r, float x);
    static Engine::Rect AddYMin(Engine::Rect r, float y);
    static Engine::Rect AddYMax(Engine::Rect r, float y);
    static Engine::Rect SetXMin(Engine::Rect r, float x);
    static Engine::Rect SetXMax(Engine::Rect r, float x);
    static Engine::Rect SetYMin(Engine::Rect r, float y);
    static Engine::Rect SetYMax(Engine::Rect r, float y);

    // (left + right) * 0.5 of a padding value.
    static float GetHorizontalAverage(Engine::Insets rectOffset);

    // A uniform point with both edges possible, from the engine's shared generator (x drawn
    // first, then y); RandomV3 has z = 0.
    static Engine::Vector2 RandomV2(Engine::Rect r);
    static Engine::Vector3 RandomV3(Engine::Rect r);
};

} // namespace Vexo::Extensions
