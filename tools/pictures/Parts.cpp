/*
 * Reads a picture's options with fallbacks and supplies the small painted pieces that the picture
 * families share. The option readers look a key up in one map and use the fallback when it is
 * absent; the colour and number readers also use it when the text does not parse. The drawing
 * helpers keep no state of their own: those that paint do so straight onto the canvas they are
 * given, so the order of calls decides what ends up on top.
 */
#include "tools/pictures/Parts.h"

#include "Engine/core/NumberParse.h"

#include <cmath>

namespace Pictures {

Rgba Params::Colour(const std::string& key, const std::string& fallback) const {
    Rgba colour;
    const auto found = values.find(key);
    if (found != values.end() && Rgba::FromHex(found->second, colour)) return colour;
    // This result is not checked, so callers must pass a fallback that is itself readable hex.
    Rgba::FromHex(fallback, colour);
    return colour;
}

float Params::Number(const std::string& key, float fallback) const {
    const auto found = values.find(key);
    double value = 0.0;
    if (found != values.end() && Engine::TryParseDouble(found->second, value)) return static_cast<float>(value);
    return fallback;
}

std::string Params::Text(const std::string& key, const std::string& fallback) const {
    const auto found = values.find(key);
    return found != values.end() ? found->second : fallback;
}

namespace Parts {

Rgba OutlineOf(Rgba fill) {
    Rgba dark = fill.Shade(-0.62f);
    // The outline is made opaque even when the fill is translucent.
    dark.a = 1.0f;
    return dark;
}

Paint Lit(Rgba base, const Box& box, float light, float dark) {
    // The axis leans: on a box 100 wide it runs from the top-left corner to 35 along the bottom
    // edge, which puts the light at the top left.
    return Linear({box.x0, box.y0}, base.Shade(light), {box.x0 + (box.x1 - box.x0) * 0.35f, box.y1}, base.Shade(dark));
}

void Body(Canvas& canvas, const Shape& shape, Rgba base, float outline) {
    canvas.Outlined(shape, Lit(base, shape.box), OutlineOf(base), outline);
}

void Shine(Canvas& canvas, float cx, float cy, float rx, float ry, float turn, float opacity) {
    canvas.Fill(Rotate(Ellipse(cx, cy, rx, ry), cx, cy, turn), Solid({1, 1, 1, 1}), opacity);
}

void GroundShadow(Canvas& canvas, float cx, float cy, float rx, float ry) {
    canvas.Shadow(Ellipse(cx, cy, rx, ry), 0, 0, ry * 0.8f, {0.05f, 0.04f, 0.12f, 0.28f});
}

void Eye(Canvas& canvas, float cx, float cy, float radius, float lookX, float lookY, Rgba outline) {
    canvas.Outlined(Ellipse(cx, cy, radius * 0.86f, radius), Solid({1, 1, 1, 1}), outline, radius * 0.22f);
    // A full look sideways keeps the pupil inside the white: at radius 10 it moves 3.2 and is 5 in
    // radius, reaching 8.2 of the white's 8.6.
    const float px = cx + lookX * radius * 0.32f;
    const float py = cy + lookY * radius * 0.3f;
    canvas.Fill(Circle(px, py, radius * 0.5f), Solid({0.12f, 0.1f, 0.2f, 1}));
    canvas.Fill(Circle(px - radius * 0.18f, py - radius * 0.2f, radius * 0.18f), Solid({1, 1, 1, 1}));
}

void Smile(Canvas& canvas, float cx, float cy, float width, float thickness, Rgba colour) {
    const float r = width / 2;
    const Shape arc = Intersect(Ring(Circle(cx, cy - r * 0.35f, r), thickness),
                                RoundRect(cx - r - thickness, cy - r * 0.1f, cx + r + thickness, cy + r + thickness, 0));
    // Round the arc's ends.
    canvas.Fill(Grow(arc, 0.0f), Solid(colour));
    // The cut lies 0.25 r below the circle's centre, so half the chord is the root of r² - (0.25
    // r)²; a width of 20 gives 9.68.
    const float endY = cy - r * 0.1f;
    const float endX = std::sqrt(std::max(0.0f, r * r - (r * 0.25f) * (r * 0.25f)));
    canvas.Fill(Circle(cx - endX, endY, thickness / 2), Solid(colour));
    canvas.Fill(Circle(cx + endX, endY, thickness / 2), Solid(colour));
}

void Blush(Canvas& canvas, float cx, float cy, float radius) {
    canvas.Shadow(Ellipse(cx, cy, radius, radius * 0.6f), 0, 0, radius * 0.4f, {1.0f, 0.45f, 0.55f, 0.45f});
}

} // namespace Parts
} // namespace Pictures
