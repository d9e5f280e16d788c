#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Pictures {

// A colour with straight (not premultiplied) alpha, channels 0..1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;

    // "#rrggbb" or "#rrggbbaa"; false for anything else.
    static bool FromHex(const std::string& text, Rgba& out);
    Rgba WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Towards white (amount > 0) or black (amount < 0).
    Rgba Shade(float amount) const;
    static Rgba Mix(const Rgba& a, const Rgba& b, float t);
};

struct Point {
    float x = 0, y = 0;
};

struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Box Grow(float by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
};

// A region as a signed distance in pixels (negative inside) and a box that holds it. Pixel
// coverage comes from the distance at the pixel centre, which gives smooth edges at any size.
struct Shape {
    std::function<float(float, float)> distance;
    Box box;
};

Shape Circle(float cx, float cy, float radius);
Shape Ellipse(float cx, float cy, float rx, float ry);
Shape RoundRect(float x0, float y0, float x1, float y1, float radius);
// A segment with round ends, `radius` thick on each side.
Shape Capsule(float ax, float ay, float bx, float by, float radius);
Shape Polygon(std::vector<Point> points);
Shape Star(float cx, float cy, float outer, float inner, int points, float turn);
Shape Union(const Shape& a, const Shape& b);
Shape Subtract(const Shape& a, const Shape& b);
Shape Intersect(const Shape& a, const Shape& b);
Shape Grow(const Shape& shape, float by);
Shape Move(const Shape& shape, float dx, float dy);
Shape Rotate(const Shape& shape, float cx, float cy, float radians);
// A band `width` wide along the shape's edge.
Shape Ring(const Shape& shape, float width);

// Colour at a point.
using Paint = std::function<Rgba(float, float)>;
Paint Solid(Rgba colour);
Paint Linear(Point from, Rgba a, Point to, Rgba b);
Paint Radial(Point centre, float radius, Rgba inner, Rgba outer);

class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }

    void Fill(const Shape& shape, const Paint& paint, float opacity = 1.0f);
    void Fill(const Shape& shape, Rgba colour) { Fill(shape, Solid(colour)); }
    // The shape with an outline `width` wide around it.
    void Outlined(const Shape& shape, const Paint& paint, Rgba outline, float width);
    // A blurred copy of the shape behind what follows.
    void Shadow(const Shape& shape, float dx, float dy, float blur, Rgba colour);
    // Draws another canvas over this one with its corner at (x, y).
    void Draw(const Canvas& other, int x, int y);
    // Scaled copy (box filter when shrinking).
    Canvas Scaled(int width, int height) const;

    Rgba At(int x, int y) const;
    // PNG with unfiltered rows, the cheapest for a reader to decode.
    bool WritePng(const std::string& path) const;
    std::vector<std::uint8_t> Rgba8() const;

private:
    void Blend(int x, int y, const Rgba& colour, float coverage);
    // `softness` > 0 fades the edge over that many pixels each side.
    void FillSoft(const Shape& shape, const Paint& paint, float opacity, float softness);

    int width_;
    int height_;
    // Premultiplied colour.
    std::vector<float> pixels_;
};

} // namespace Pictures
