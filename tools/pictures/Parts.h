#pragma once

#include "tools/pictures/Canvas.h"

#include <map>
#include <string>

namespace Pictures {

// The colours and options a picture's source line gives ("body=#ff9f43").
class Params {
public:
    std::map<std::string, std::string> values;

    Rgba Colour(const std::string& key, const std::string& fallback) const;
    float Number(const std::string& key, float fallback) const;
    std::string Text(const std::string& key, const std::string& fallback) const;
};

// Pieces shared by the figures and the interface: every figure is filled with a soft top-left
// light, outlined a darker shade of itself, and lit by a small shine.
namespace Parts {

constexpr float Pi = 3.14159265f;

Rgba OutlineOf(Rgba fill);
// A top-to-bottom gradient from a lighter to a darker shade of `base` across the box.
Paint Lit(Rgba base, const Box& box, float light = 0.28f, float dark = -0.18f);
void Body(Canvas& canvas, const Shape& shape, Rgba base, float outline);
void Shine(Canvas& canvas, float cx, float cy, float rx, float ry, float turn, float opacity = 0.55f);
void GroundShadow(Canvas& canvas, float cx, float cy, float rx, float ry);
// A friendly eye looking slightly towards (lookX, lookY).
void Eye(Canvas& canvas, float cx, float cy, float radius, float lookX, float lookY, Rgba outline);
// A smile: the lower part of a circle's ring.
void Smile(Canvas& canvas, float cx, float cy, float width, float thickness, Rgba colour);
void Blush(Canvas& canvas, float cx, float cy, float radius);

} // namespace Parts
} // namespace Pictures
