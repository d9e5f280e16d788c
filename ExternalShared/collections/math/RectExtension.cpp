/*
 * Computes new rectangles, overlap tests and random points from corner-and-size values. Moving an
 * edge goes through FromEdges, which derives width and height again so that the opposite edge
 * stays put; shifting or resizing rebuilds the rectangle from its own fields. Overlap runs the
 * same one-dimensional check once per axis. Random points advance the engine's shared generator,
 * while the other functions touch no shared state.
 */
#include "ExternalShared/collections/math/RectExtension.h"

#include "Engine/core/Random.h"

#include <algorithm>

namespace Vexo::Extensions {

namespace {

// The edges are not put in order: moving the left edge of a 2..10 span to 12 passes on a width of
// -2.
Engine::Rect FromEdges(float xMin, float yMin, float xMax, float yMax) {
    return Engine::Rect(xMin, yMin, xMax - xMin, yMax - yMin);
}

// Open intervals (lo, hi) of two spans overlap when each starts before the other ends.
bool SpansOverlap(float a, float aSize, float b, float bSize) {
    // Sorting the ends lets a negative size work: position 10 with size -4 covers 6 to 10.
    const float aLo = std::min(a, a + aSize);
    const float aHi = std::max(a, a + aSize);
    const float bLo = std::min(b, b + bSize);
    const float bHi = std::max(b, b + bSize);
    // Both comparisons are strict, so 0..5 and 5..8 fail on 5 < 5.
    return aLo < bHi && bLo < aHi;
}

} // namespace

float RectExtension::GetRightSide(Engine::Rect rect) { return rect.x + rect.width; }

float RectExtension::GetRightSide(Engine::Rect rect, float additionalValue) {
    return rect.x + rect.width + additionalValue;
}

bool RectExtension::Intersect(Engine::Rect rectA, Engine::Rect rectB) {
    return SpansOverlap(rectA.x, rectA.width, rectB.x, rectB.width) &&
           SpansOverlap(rectA.y, rectA.height, rectB.y, rectB.height);
}

bool RectExtension::isIntersect(Engine::Rect rectA, Engine::Rect rectB) { return Intersect(rectA, rectB); }

Engine::Rect RectExtension::AddXY(Engine::Rect r, float x, float y) {
    return Engine::Rect(r.x + x, r.y + y, r.width, r.height);
}

Engine::Rect RectExtension::Add(Engine::Rect r, Engine::Vector3 position) {
    return Engine::Rect(position.x + r.x, position.y + r.y, r.width, r.height);
}

Engine::Rect RectExtension::AddX(Engine::Rect r, float x) {
    return Engine::Rect(r.x + x, r.y, r.width, r.height);
}

Engine::Rect RectExtension::AddY(Engine::Rect r, float y) {
    return Engine::Rect(r.x, r.y + y, r.width, r.height);
}

Engine::Rect RectExtension::AddWidth(Engine::Rect r, float width) {
    return Engine::Rect(r.x, r.y, r.width + width, r.height);
}

Engine::Rect RectExtension::AddHeight(Engine::Rect r, float height) {
    return Engine::Rect(r.x, r.y, r.width, r.height + height);
}

// Unlike AddX, this changes the width: edges 2 and 10 with x = 3 become 5 and 10, so the width
// drops from 8 to 5.
Engine::Rect RectExtension::AddXMin(Engine::Rect r, float x) {
    return FromEdges(r.XMin() + x, r.YMin(), r.XMax(), r.YMax());
}

Engine::Rect RectExtension::AddXMax(Engine::Rect r, float x) {
    return FromEdges(r.XMin(), r.YMin(), r.XMax() + x, r.YMax());
}

Engine::Rect RectExtension::AddYMin(Engine::Rect r, float y) {
    return FromEdges(r.XMin(), r.YMin() + y, r.XMax(), r.YMax());
}

Engine::Rect RectExtension::AddYMax(Engine::Rect r, float y) {
    return FromEdges(r.XMin(), r.YMin(), r.XMax(), r.YMax() + y);
}

Engine::Rect RectExtension::SetXMin(Engine::Rect r, float x) {
    return FromEdges(x, r.YMin(), r.XMax(), r.YMax());
}

Engine::Rect RectExtension::SetXMax(Engine::Rect r, float x) {
    return FromEdges(r.XMin(), r.YMin(), x, r.YMax());
}

Engine::Rect RectExtension::SetYMin(Engine::Rect r, float y) {
    return FromEdges(r.XMin(), y, r.XMax(), r.YMax());
}

Engine::Rect RectExtension::SetYMax(Engine::Rect r, float y) {
    return FromEdges(r.XMin(), r.YMin(), r.XMax(), y);
}

float RectExtension::GetHorizontalAverage(Engine::Insets rectOffset) {
    // The sum is formed in long long, which has room for two large 32-bit values, and halved in
    // float, so 3 and 4 give 3.5.
    return static_cast<float>(static_cast<long long>(rectOffset.left) + rectOffset.right) * 0.5f;
}

Engine::Vector2 RectExtension::RandomV2(Engine::Rect r) {
    // Separate statements fix the draw order. As constructor arguments the two calls could run in
    // either order, and the same generator state could give different points.
    const float x = Engine::Random::Range(r.XMin(), r.XMax());
    const float y = Engine::Random::Range(r.YMin(), r.YMax());
    return Engine::Vector2(x, y);
}

Engine::Vector3 RectExtension::RandomV3(Engine::Rect r) {
    // Reusing RandomV2 keeps the draws the same, so equal generator states give equal x and y in
    // both forms.
    const Engine::Vector2 p = RandomV2(r);
    return Engine::Vector3(p.x, p.y, 0.0f);
}

} // namespace Vexo::Extensions
